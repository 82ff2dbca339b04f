/*
 * Checks that a recommended games block whose start fails stays hidden and logs one error line
 * with the reason. The table-driven test gives the service's answer through the fixture, starts
 * the block, lets some frames pass, then tries to show and tap it. The second test covers failures
 * with no usable answer or file: a port where nothing listens, then an advert whose video body has
 * been removed. Both compare the whole list of error messages, so an extra line fails them just as
 * a wrong one does.
 */
#include <gtest/gtest.h>

#include "monetization/promo/PromoFixture.h"
#include "platform/net/WebRequest.h"
#include "support/LocalHttpServer.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Testing {
namespace {

using Platform::LogType;

// One answer of the service and the reason it must lead to. The name becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct FailureCase {
    const char* name;
    std::string body;
    int status;
    std::string contentType;
    // What the one error line says after "Recommended games: the block cannot start: ".
    std::string reason;
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class StartFailureTest : public PromoTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureTest, LeavesTheBlockHiddenWithOneErrorLineAndDownloadsNothing) {
    const FailureCase& c = GetParam();
    Answer(c.body, c.status, c.contentType);
    RecommendedGamesService* block = MakeBlock();
    // A true result does not mean that the block can be used: it holds for the failing starts too,
    // and IsReady is what tells them apart.
    ASSERT_TRUE(StartBlock(block));
    Frames(5);
    EXPECT_TRUE(block->IsInitialized());
    EXPECT_FALSE(block->IsReady());
    EXPECT_FALSE(Shown(block));
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Recommended games: the block cannot start: " + c.reason});
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
    EXPECT_EQ(server.RequestCount("/logo/1.png"), 0u);
    // Neither a direct Show nor a tap may bring back a block whose start failed.
    block->Show();
    Platform::Testing::ClickOn(block->gameObject());
    EXPECT_FALSE(Shown(block));
    EXPECT_TRUE(openedUrls().empty());
}

// A complete advert for the refused answer, so that the refusal has to come from Success and not
// from an empty list.
const std::string kAdvert =
    R"({"ID":1,"Title":"Orbit Dash","GooglePlayUrl":"","Image":"http://127.0.0.1:1/logo/1.png","Video":"","VideoHash":""})";

// With several errors the first message of the first one is reported: "Unknown game" out of three.
// The body is read whatever the status, so the 400 answer still gives the refusal reason and the
// 502 page fails as JSON at its first character.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailureTest,
    ::testing::Values(
        FailureCase{"RefusedWithMessages",
                    R"({"Success":false,"Errors":[{"Key":"game","Messages":["Unknown game","Check the id"]},)"
                    R"({"Key":"key","Messages":["Bad key"]}],"Game":{"Adverts":[)" + kAdvert + "]}}",
                    200, "application/json", "Unknown game"},
        FailureCase{"RefusedWithoutErrors", R"({"Success":false,"Errors":[]})", 200, "application/json",
                    "The promotion service refused the request without a message"},
        FailureCase{"RefusedWithoutMessages", R"({"Success":false,"Errors":[{"Key":"game","Messages":[]}]})", 400,
                    "application/json", "The promotion service refused the request without a message"},
        FailureCase{"NoAdverts", R"({"Success":true,"Errors":[],"Game":{"Adverts":[]}})", 200, "application/json",
                    "Adverts list is empty for this game!"},
        FailureCase{"NoGame", R"({"Success":true,"Errors":[]})", 200, "application/json",
                    "The promotion service answered without a game"},
        FailureCase{"NullGame", R"({"Success":true,"Game":null})", 200, "application/json",
                    "The promotion service answered without a game"},
        FailureCase{"AnErrorPage", "<html><body><h1>502 Bad Gateway</h1></body></html>", 502, "text/html",
                    "Invalid JSON at offset 0: syntax error"},
        FailureCase{"AWrongType", R"({"Success":"yes"})", 200, "application/json",
                    "Success: expected a boolean, got a string"}),
    [](const auto& info) { return std::string(info.param.name); });

class StartNetworkFailureTest : public PromoTest {};

TEST_F(StartNetworkFailureTest, AnUnreachableServiceOrAFailedDownloadFailsTheStart) {
    Configure("http://127.0.0.1:" + std::to_string(Platform::Testing::LocalHttpServer::UnusedPort()) + "/");
    RecommendedGamesService* block = MakeBlock();
    ASSERT_TRUE(StartBlock(block));
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Recommended games: the block cannot start: " +
                                       std::string(Platform::Net::WebRequest::kCannotConnect)});
    // The first block goes and the log is emptied, so that the next comparison sees the second
    // start alone.
    Platform::Object::Destroy(block->gameObject());

    log().Clear();
    Configure(server.Url("/"));
    AnswerAdverts({{1, "Orbit Dash", "", "one", ""}, {7, "Pocket Farm", "", "two", ""}});
    {
        std::lock_guard lock(answerLock);
        // Advert 7 stays in the answer but its video now gives a 404. That one failed download
        // fails the whole start, although advert 1 still has its video.
        videoBodies.erase(7);
    }
    block = MakeBlock();
    ASSERT_TRUE(StartBlock(block));
    EXPECT_FALSE(block->IsReady());
    EXPECT_EQ(log().Messages(LogType::Error),
              std::vector<std::string>{"Recommended games: the block cannot start: Download failed: HTTP/1.1 404 Not Found"});
}

}  // namespace
}  // namespace Plugins::RecommendedGamesBlock::Scripts::Testing
