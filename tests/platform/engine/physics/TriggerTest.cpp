/*
 * Runs the headless engine and checks which trigger contacts it reports, to whom and in what
 * order. The fixture builds a ring of pieces and a trigger ball whose listener writes each report
 * to a journal. A test places the objects, lets StepOnce run frames up to the next fixed step, and
 * compares the journal with the expected lines. Contacts live on from step to step, so the tables
 * move the objects apart and step once more before the next case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "support/HeadlessEngine.h"

namespace Platform::Testing {
namespace {

// Writes "Enter other" and "Stay other" to a shared journal, and runs an optional action on each report.
class Toucher : public Behaviour, public ITriggerListener {
public:
    // Not owned. It must be set before the first report, because Note uses it without a check.
    std::vector<std::string>* journal = nullptr;
    std::function<void(Collider&)> onReport;

    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }

private:
    // Writes the line before it runs the action, so the report is kept even if the action disables
    // or destroys objects.
    void Note(const char* what, Collider& other) {
        journal->push_back(std::string(what) + " " + other.name());
        if (onReport) onReport(other);
    }
};

class TriggerTest : public EngineTest {
protected:
    // Eight pieces of 45 degrees close the circle, each with its middle at its own yaw.
    static constexpr int kPieces = 8;

    void SetUp() override {
        EngineTest::SetUp();
        ring = GameObject::Create("Ring");
        for (int j = 0; j < kPieces; ++j) {
            GameObject* piece = GameObject::Create("Piece" + std::to_string(j), ring->transform());
            piece->transform()->SetLocalEulerAngles({0, 360.0f / kPieces * j, 0});
            auto* collider = piece->AddComponent<AnnularSectorPrismCollider>();
            // Each piece reaches from radius 0.5 to 2.2 and, as the heights in the tests show,
            // from y = -0.2 up to 0.
            collider->SetShape(0.5f, 2.2f, 360.0f / kPieces, 0.2f);
            pieces.push_back(collider);
        }
        GameObject* player = GameObject::Create("Ball");
        ball = player->AddComponent<SphereCollider>();
        ball->SetRadius(0.25f);
        // The ball is the trigger and the pieces are not, so ball and piece form a reported pair
        // while neighbouring pieces do not.
        ball->SetIsTrigger(true);
        toucher = player->AddComponent<Toucher>();
        toucher->journal = &journal;
    }

    // Frames of 1/60 s until the next fixed step has run; the reports of that step.
    std::vector<std::string> StepOnce() {
        // Clearing first leaves just the reports of the coming step. The result is a copy, so it
        // outlives the next clear.
        journal.clear();
        const float before = Time::fixedTime();
        while (Time::fixedTime() == before) Frame();
        return journal;
    }

    GameObject* ring = nullptr;
    std::vector<AnnularSectorPrismCollider*> pieces;
    SphereCollider* ball = nullptr;
    Toucher* toucher = nullptr;
    std::vector<std::string> journal;
};

using Reports = std::vector<std::string>;

TEST_F(TriggerTest, TheBallTouchesThePieceUnderItAsTheRingTurns) {
    struct Case {
        const char* name;
        Vector3 ball;
        float ringYaw;
        float ringScale;
        Reports touched;
    };
    // The ball sits at yaw 180 (towards -z); piece j is centred on the ring's yaw + 45 j and spans 45 degrees.
    const Case cases[] = {
        {"resting on piece 4", {0, 0.2f, -1.3f}, 0, 1, {"Enter Piece4"}},
        {"the ring turned by 30", {0, 0.2f, -1.3f}, 30, 1, {"Enter Piece3"}},
        {"the ring turned by 80", {0, 0.2f, -1.3f}, 80, 1, {"Enter Piece2"}},
        {"on the seam of 3 and 4", {0, 0.2f, -1.3f}, 22.5f, 1, {"Enter Piece3", "Enter Piece4"}},
        {"just above the ring", {0, 0.26f, -1.3f}, 0, 1, {}},
        {"inside the hole", {0, 0.1f, -0.2f}, 0, 1, {}},
        {"past the outer edge", {0, 0.1f, -2.5f}, 0, 1, {}},
        {"past the edge of a wider ring", {0, 0.1f, -2.5f}, 0, 1.2f, {"Enter Piece4"}},
        {"under the ring", {0, -0.44f, -1.3f}, 0, 1, {"Enter Piece4"}},
        {"below it", {0, -0.46f, -1.3f}, 0, 1, {}},
    };
    // With the ring at yaw 30, piece 3 is centred on 30 + 135 = 165 and covers 142.5 to 187.5,
    // which holds the ball's 180. At 22.5, piece 3 ends and piece 4 begins exactly at 180, so both
    // are touched. In height, a centre at -0.44 puts the ball's top at -0.19, just inside the
    // piece, and -0.46 puts it at -0.21, just below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->transform()->SetPosition(c.ball);
        ring->transform()->SetEulerAngles({0, c.ringYaw, 0});
        // The y scale stays 1, so the thickness does not change. A scale of 1.2 moves the outer
        // radius from 2.2 to 2.64, beyond the ball at 2.5.
        ring->transform()->SetLocalScale({c.ringScale, 1, c.ringScale});
        EXPECT_EQ(StepOnce(), c.touched);
        // Apart again, so that the next case starts a new contact.
        ball->transform()->SetPosition({0, 50, 0});
        // The contact ends on a step, not on the move itself. Without this step the next case
        // could report "Stay" in place of "Enter".
        StepOnce();
    }
}

TEST_F(TriggerTest, PiecesHaveTheStraightEdgesOfTheirMesh) {
    // A 45-degree piece has 5 segments of 9 degrees; between corners its outer edge is a chord, inside the circle.
    ball->SetRadius(0.001f);
    // The middle of a chord lies at radius * cos(half its angle): 2.2 * cos(4.5 degrees) is about
    // 2.1932. The second and third positions are beyond that but still within 2.2, so a shape with
    // a round edge would wrongly report them.
    const float chord = 2.2f * std::cos(4.5f * Mathf::Deg2Rad);
    struct Case {
        float radius;
        Reports touched;
    };
    const Case cases[] = {{chord - 0.002f, {"Enter Piece0"}}, {chord + 0.002f, {}}, {2.2f - 0.0005f, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // The middle of segment 2 of piece 0 lies at yaw 0, along +z.
        ball->transform()->SetPosition({0, -0.1f, c.radius});
        EXPECT_EQ(StepOnce(), c.touched);
        ball->transform()->SetPosition({0, 50, 0});
        StepOnce();
    }
}

TEST_F(TriggerTest, AContactEntersOnceThenStaysOnEveryStep) {
    ring->transform()->SetEulerAngles({0, 22.5f, 0});
    ball->transform()->SetPosition({0, 0.2f, -1.3f});
    // At this yaw the ball rests on the seam, which gives two contacts to follow at once.
    EXPECT_EQ(StepOnce(), (Reports{"Enter Piece3", "Enter Piece4"}));
    // One report per fixed step; a frame of 1/60 s without one reports nothing.
    bool sawFrameWithoutStep = false;
    for (int i = 0; i < 6; ++i) {
        journal.clear();
        const float before = Time::fixedTime();
        Frame();
        // An unchanged fixed time means that this frame ran no step. The flag checked after the
        // loop proves that this branch was really taken.
        if (Time::fixedTime() == before) {
            sawFrameWithoutStep = true;
            EXPECT_EQ(journal, Reports{});
        } else {
            EXPECT_EQ(journal, (Reports{"Stay Piece3", "Stay Piece4"}));
        }
    }
    EXPECT_TRUE(sawFrameWithoutStep);
    ring->transform()->SetEulerAngles({0, 0, 0});
    // Piece 4 is now centred under the ball and piece 3 ends at yaw 157.5, out of reach.
    EXPECT_EQ(StepOnce(), (Reports{"Stay Piece4"})) << "leaving piece 3 ends its contact; piece 4 stays";
    ball->transform()->SetPosition({0, 5, 0});
    EXPECT_EQ(StepOnce(), Reports{});
    ball->transform()->SetPosition({0, 0.2f, -1.3f});
    // The step spent apart ended the contact, so the same pair enters anew.
    EXPECT_EQ(StepOnce(), (Reports{"Enter Piece4"}));
}

TEST_F(TriggerTest, BothObjectsHearOfTheContact) {
    auto* listener = pieces[4]->gameObject()->AddComponent<Toucher>();
    listener->journal = &journal;
    listener->SetEnabled(false);  // the engine's messages reach disabled listeners too
    ball->transform()->SetPosition({0, 0.2f, -1.3f});
    // Both listeners share one journal, which makes their order visible. "Enter Ball" comes from
    // the piece's listener and "Enter Piece4" from the ball's.
    EXPECT_EQ(StepOnce(), (Reports{"Enter Ball", "Enter Piece4"})) << "the piece came first";
}

TEST_F(TriggerTest, CollidersChangedFromAReportAreLeftOutAtOnce) {
    ring->transform()->SetEulerAngles({0, 22.5f, 0});
    ball->transform()->SetPosition({0, 0.2f, -1.3f});
    // The first report disables piece 4 and destroys piece 3's object; a new collider joins on the way.
    toucher->onReport = [&](Collider& other) {
        // The action changes colliders while the step is still handing out reports. Piece 4 is
        // also touched at this yaw, so its report would follow if the step kept to the contacts it
        // had found.
        if (other.name() == "Piece3") {
            pieces[4]->SetEnabled(false);
            Object::Destroy(pieces[3]->gameObject());
            auto* extra = GameObject::Create("Extra")->AddComponent<SphereCollider>();
            extra->transform()->SetPosition({0, 0.2f, -1.3f});
        }
    };
    EXPECT_EQ(StepOnce(), (Reports{"Enter Piece3"}));
    toucher->onReport = nullptr;
    // The new collider was left out of the step it was created in and enters on the next one.
    EXPECT_EQ(StepOnce(), (Reports{"Enter Extra"}));
    pieces[4]->SetEnabled(true);
    // Piece 4 is older than Extra, so its line comes first although Extra's contact is the older
    // one.
    EXPECT_EQ(StepOnce(), (Reports{"Enter Piece4", "Stay Extra"}))
        << "enabled again, it starts a new contact; pairs go by creation order";
}

TEST_F(TriggerTest, OnlyPairsWithATriggerAreReported) {
    ball->SetIsTrigger(false);
    ball->transform()->SetPosition({0, 0.2f, -1.3f});
    // The ball overlaps piece 4 here, but neither of the two is a trigger.
    EXPECT_EQ(StepOnce(), Reports{});
    auto* inactive = GameObject::Create("Inactive");
    inactive->AddComponent<SphereCollider>()->SetIsTrigger(true);
    inactive->transform()->SetPosition({0, 0.2f, -1.3f});
    // This trigger sits at the ball's own position, so it would show up in the journal if inactive
    // objects took part.
    inactive->SetActive(false);
    ball->SetIsTrigger(true);
    // The overlap is not new, but the pair was not a contact while it had no trigger. It therefore
    // starts with "Enter".
    EXPECT_EQ(StepOnce(), (Reports{"Enter Piece4"}));
}

TEST_F(TriggerTest, BoxesMeetBoxesSpheresAndPiecesByTheirTurnedShapes) {
    // Takes the ring out of play, since the cases place boxes and the ball around the origin.
    for (auto* piece : pieces) piece->SetEnabled(false);
    GameObject* coin = GameObject::Create("Coin");
    auto* box = coin->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>();
    struct Case {
        const char* name;
        Vector3 coin, crate, ball;
        float coinYaw;
        Reports touched;  // reported to the ball
    };
    // The boxes act as unit cubes. Turned by 45 degrees, the coin at (1, 0, 1) shows the crate a
    // face 0.5 from its centre, while the crate's corner is 0.707 away. At (0.8, 0, 0.8) that
    // corner is 0.424 away and they meet. For the ball at x = 0.9, a straight coin ends at 0.5, a
    // gap of 0.4, but a turned corner reaches 0.707, a gap of 0.193 and less than the radius 0.25.
    const Case cases[] = {
        // The crate's box and the coin's box turned 45 degrees: their bounds overlap, their shapes do not.
        {"turned box clear of the corner", {1, 0, 1}, {0, 0, 0}, {0, 50, 0}, 45, {}},
        {"turned box on the crate", {0.8f, 0, 0.8f}, {0, 0, 0}, {0, 50, 0}, 45, {}},
        {"ball on the coin's face", {0, 0, 0}, {0, 20, 0}, {0, 0.7f, 0}, 0, {"Enter Coin"}},
        {"ball off the coin's corner", {0, 0, 0}, {0, 20, 0}, {0.7f, 0.7f, 0.7f}, 0, {}},
        {"ball off the coin's side", {0, 0, 0}, {0, 20, 0}, {0.9f, 0, 0}, 0, {}},
        {"ball at the turned coin's corner", {0, 0, 0}, {0, 20, 0}, {0.9f, 0, 0}, 45, {"Enter Coin"}},
    };
    // The crate reports to its own journal, so that the table needs to list just the ball's
    // reports.
    std::vector<std::string> crateJournal;
    auto* crateListener = crate->AddComponent<Toucher>();
    crateListener->journal = &crateJournal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coin->transform()->SetPosition(c.coin);
        coin->transform()->SetEulerAngles({0, c.coinYaw, 0});
        crate->transform()->SetPosition(c.crate);
        ball->transform()->SetPosition(c.ball);
        // StepOnce clears the fixture's journal but not this one.
        crateJournal.clear();
        EXPECT_EQ(StepOnce(), c.touched);
        // Picks the case by its name, so the string must match the one in the table.
        const bool crateTouched = std::string(c.name) == "turned box on the crate";
        EXPECT_EQ(crateJournal, crateTouched ? Reports{"Enter Coin"} : Reports{});
        // Parks the three far from each other as well as from the origin, so that the next step
        // ends their contacts.
        coin->transform()->SetPosition({10, 50, 0});
        crate->transform()->SetPosition({-10, 50, 0});
        ball->transform()->SetPosition({0, 80, 0});
        StepOnce();
    }
}

TEST_F(TriggerTest, BadShapesTouchNothing) {
    // An outer radius below the inner one, a zero span, a zero thickness and a negative ball
    // radius are all refused with an exception.
    EXPECT_THROW(pieces[0]->SetShape(2, 1, 45, 0.2f), ArgumentOutOfRangeException);
    EXPECT_THROW(pieces[0]->SetShape(0.5f, 2, 0, 0.2f), ArgumentOutOfRangeException);
    EXPECT_THROW(pieces[0]->SetShape(0.5f, 2, 45, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(ball->SetRadius(-1), ArgumentOutOfRangeException);
    auto* empty = GameObject::Create("Empty")->AddComponent<AnnularSectorPrismCollider>();
    empty->transform()->SetPosition({0, 0.1f, 0});
    // The ring shrinks to a point 0.1 from the ball's centre, well within its radius, so being
    // close is not enough to touch.
    ring->transform()->SetLocalScale({0, 0, 0});
    ball->transform()->SetPosition({0, 0.1f, 0});
    EXPECT_EQ(StepOnce(), Reports{}) << "a shapeless collider and a ring scaled to nothing";
    ring->transform()->SetLocalScale({1, 1, 1});
    // A position that is not a number must give no contact and must not stop the step.
    ring->transform()->SetPosition({NAN, 0, 0});
    EXPECT_EQ(StepOnce(), Reports{});
}

}  // namespace
}  // namespace Platform::Testing
