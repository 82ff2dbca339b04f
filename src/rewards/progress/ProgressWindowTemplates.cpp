// The templates of the progress window, with its rows, and of the completion toast.

#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/ScrollRect.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/offerwall/OpenOfferWallButton.h"
#include "rewards/progress/AchievementView.h"
#include "rewards/progress/NotificationWindow.h"
#include "rewards/progress/ProgressTrackerWindow.h"
#include "rewards/progress/QuestView.h"
#include "rewards/progress/detail/FitHeightToRows.h"
#include "rewards/progress/detail/RewardArt.h"
#include "rewards/progress/detail/RewardLook.h"
#include "rewards/sdk/CompleteQuestForAdButton.h"
#include "ui/stock/StockStyle.h"
#include "ui/widgets/StarBar.h"
#include "ui/widgets/WalletView.h"
#include "ui/windows/WindowTemplate.h"

namespace KlemborSDK {

namespace {

using namespace OrvaneFramework::StockStyle;
using namespace detail::RewardLook;
using OrvaneFramework::ProgressItemStatus;
using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;

// The columns are fixed numbers that depend on one another: the text runs from 214 to 214 + 470 =
// 684, and the side column starts at 960 - 30 - 206 = 724, which leaves a gap of 40. Widening one
// column eats into that gap.
constexpr float kRowWidth = 960;
// The row makers place their contents by hand for these heights. The 160 high icon disc is centred
// by its top, (272 - 160) / 2 = 56 here and (244 - 160) / 2 = 42 in a quest row, so a new height
// needs new offsets as well.
constexpr float kAchievementRowHeight = 272;
constexpr float kQuestRowHeight = 244;
constexpr float kOfferRowHeight = 300;
// The middle column of a row, between its icon and its reward.
constexpr float kTextLeft = 214;
constexpr float kTextWidth = 470;
// The right column: the reward chip over the row's action.
constexpr float kSideWidth = 206;
constexpr float kSideMargin = 30;
constexpr float kActionHeight = 88;

// Wrapping is an argument without a default, so that each caller decides whether its text may
// break. Only the offer's description passes true; the other labels have room for a single line.
Platform::Text* Label(RectTransform* rect, int size, Color color, TextAnchor alignment, bool bold, bool wrap) {
    Platform::Text* label = AddLabel(rect, size, color, alignment, bold);
    label->SetWordWrap(wrap);
    return label;
}

// The row's icon on a pale disc; the icon's image.
Platform::Image* MakeRowIcon(RectTransform* card, float top, float size, Color disc, Platform::Sprite* sprite) {
    // The icon takes 0.7 of the disc: for a disc of 160 that is a square of 112, whose half
    // diagonal of about 79 stays just inside the radius of 80, so even a sprite that fills its
    // corners does not stick out.
    RectTransform* holder = AtTopLeft(card, "IconDisc", 30, top, size, size);
    AddIcon(holder, DiscSprite(), disc);
    return AddIcon(MakeRect(holder, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {size * 0.7f, size * 0.7f}), sprite);
}

// The bar of the row's progress with its "current/target" over it; sets both fields.
template <class View>
void MakeProgressBar(RectTransform* card, View& view, float top) {
    constexpr float width = kTextWidth;
    constexpr float height = 42;
    // The children are made in drawing order: the track, the fill over it and the text on top. The
    // text covers the whole track, so it stays centred however far the bar is filled.
    RectTransform* track = AtTopLeft(card, "Track", kTextLeft, top, width, height);
    AddRounded(track, kTrack, height / 2)->SetRaycastTarget(false);
    // The capsule is made at the track's own size and revealed from one side by the fill amount.
    // Resizing the rectangle instead would squash the rounded ends at low progress.
    Platform::Image* fill =
        AddIcon(MakeStretched(track, "Fill"),
                detail::RewardArt::Capsule(static_cast<int>(width), static_cast<int>(height)), kFill);
    fill->SetType(Platform::Image::Type::Filled);
    fill->SetFillMethod(Platform::Image::FillMethod::Horizontal);
    view.progressBar = fill;
    view.progressText = Label(MakeStretched(track, "Progress"), 28, kInk, TextAnchor::MiddleCenter, true, false);
}

// A status element that shows the objects while the item has the status.
StatusElement When(ProgressItemStatus status, std::initializer_list<GameObject*> objects) {
    // One object may be listed under several statuses, as the reward chip of an achievement is. An
    // object listed under none is not controlled by the status at all.
    StatusElement element{status, {}};
    for (GameObject* object : objects) element.elements.emplace_back(object);
    return element;
}

// The title, the description and the reward chip of a row; sets the fields.
template <class View>
void MakeRowTexts(RectTransform* card, View& view, float titleTop) {
    // The description starts where the title's 58 ends, so titleTop moves both. With 26 the title
    // takes 26 to 84 and the description 84 to 130, which leaves the achievement's stars free to
    // start at 134.
    view.title = Label(AtTopLeft(card, "Title", kTextLeft, titleTop, kTextWidth, 58), 42, kInk, TextAnchor::MiddleLeft,
                       true, false);
    view.description = Label(AtTopLeft(card, "Description", kTextLeft, titleTop + 58, kTextWidth, 46), 29, kMuted,
                             TextAnchor::MiddleLeft, false, false);
    view.reward = MakeRewardChip(AtTopRight(card, "Reward", kSideMargin, 34, kSideWidth, 78));
}

// The claim button, a muted claim for an item under way and the done mark, in the row's action place.
template <class View>
std::pair<GameObject*, GameObject*> MakeClaimActions(RectTransform* card, View& view, float top) {
    // Both objects take the same place, so the caller must list them under different statuses or
    // they overlap. They are returned as claim first, done second; the two have the same type, so
    // a swapped order would still compile.
    RectTransform* claim = AtTopRight(card, "Claim", kSideMargin, top, kSideWidth, kActionHeight);
    view.claimButton = MakeActionButton(claim, "#claim", kClaim);
    RectTransform* done = AtTopRight(card, "Done", kSideMargin, top, kSideWidth, kActionHeight);
    MakePill(done, detail::RewardArt::Check(), "#done", {0.87f, 0.96f, 0.89f, 1}, {0.1f, 0.55f, 0.26f, 1});
    return {claim->gameObject(), done->gameObject()};
}

// Builds the pattern row that MakeTab hands to the achievements list. Down the text column come
// the title at 26, the description at 84, the stars from 134 to 180 and the bar from 200 to 242,
// in a card 272 high.
AchievementView* MakeAchievementRow(RectTransform* parent) {
    RectTransform* card = MakeCard(parent, "Achievement", kRowWidth, kAchievementRowHeight);
    auto* view = card->gameObject()->AddComponent<AchievementView>();
    view->icon = MakeRowIcon(card, 56, 160, {0.95f, 0.91f, 1, 1}, detail::RewardArt::Trophy());
    MakeRowTexts(card, *view, 26);

    RectTransform* stars = AtTopLeft(card, "Stars", kTextLeft, 134, kTextWidth, 46);
    auto* starsLayout = stars->gameObject()->AddComponent<Platform::HorizontalLayoutGroup>();
    starsLayout->SetSpacing(6);
    starsLayout->SetChildAlignment(TextAnchor::MiddleLeft);
    auto* starsSet = stars->gameObject()->AddComponent<OrvaneFramework::ElementSet>();
    // The grey star stays visible and the gold one lies exactly over it. StarElement gets only the
    // gold one as its active star, so an unlit star still shows its grey shape and keeps its place
    // in the line.
    RectTransform* star = MakeRect(stars, "Star", {0, 1}, {0, 1}, {46, 46});
    AddIcon(star, detail::RewardArt::Star(), {0.84f, 0.83f, 0.9f, 1});
    RectTransform* lit = MakeStretched(star, "Lit");
    AddIcon(lit, detail::RewardArt::Star(), kGold);
    auto* starElement = star->gameObject()->AddComponent<OrvaneFramework::StarElement>();
    starElement->activeStar = lit->gameObject();
    // This star is the pattern for the set's stars and not one of the achievement's own, so it is
    // switched off; the layout group would otherwise keep a place for it.
    star->gameObject()->SetActive(false);
    starsSet->element = starElement;
    view->starBar = stars->gameObject()->AddComponent<OrvaneFramework::StarBar>(
        [starsSet](OrvaneFramework::StarBar& bar) { bar.starsSet = starsSet; });

    MakeProgressBar(card, *view, 200);
    const auto [claim, done] = MakeClaimActions(card, *view, 156);
    // A plain pill in the claim button's place, so that the side column is not left empty while
    // there is nothing to claim yet.
    RectTransform* pending = AtTopRight(card, "Pending", kSideMargin, 156, kSideWidth, kActionHeight);
    MakePill(pending, nullptr, "#claim", kTrack, {0.66f, 0.65f, 0.75f, 1});
    // A fully claimed achievement has no reward left to show.
    GameObject* chip = view->reward->transform()->parent()->gameObject();
    // The chip is listed twice because it belongs to both statuses before the claim. The done mark
    // stands alone, so a rewarded achievement loses its chip. The chip itself is reached as the
    // parent of the reward label, which ties this code to how MakeRewardChip nests the two.
    view->elements = {When(ProgressItemStatus::Active, {pending->gameObject(), chip}),
                      When(ProgressItemStatus::Completed, {claim, chip}), When(ProgressItemStatus::Rewarded, {done})};
    return view;
}

// Builds the pattern row of the quests list. It has no stars, so the bar moves up to 160 and the
// actions to 132, where they end at 220 in a card 244 high.
QuestView* MakeQuestRow(RectTransform* parent) {
    RectTransform* card = MakeCard(parent, "Quest", kRowWidth, kQuestRowHeight);
    auto* view = card->gameObject()->AddComponent<QuestView>();
    view->icon = MakeRowIcon(card, 42, 160, {1, 0.92f, 0.93f, 1}, detail::RewardArt::Target());
    MakeRowTexts(card, *view, 30);
    MakeProgressBar(card, *view, 160);
    const auto [claim, done] = MakeClaimActions(card, *view, 132);

    // While the quest is under way an advert moves it on by one.
    RectTransform* advert = AtTopRight(card, "WatchAdvert", kSideMargin, 132, kSideWidth, kActionHeight);
    AddRounded(advert, kAccept, kActionHeight / 2);
    auto* watch = advert->gameObject()->AddComponent<Platform::Button>();
    AddIcon(MakeRect(advert, "Play", {0, 0.5f}, {0, 0.5f}, {44, 44}, {30, 0}), detail::RewardArt::Play());
    Label(MakeRect(advert, "Caption", {1, 0.5f}, {1, 0.5f}, {120, kActionHeight}, {-20, 0}), 40, kWhite,
          TextAnchor::MiddleCenter, true, false)
        ->SetText("+1");
    // The component sits on the advert object and is given its button while it is being added. The
    // advert is in none of the status elements below, so its visibility is not driven by them.
    advert->gameObject()->AddComponent<CompleteQuestForAdButton>(
        [watch](CompleteQuestForAdButton& button) { button.watchAdButton = watch; });

    RectTransform* cooldown = AtTopRight(card, "Cooldown", kSideMargin, 132, kSideWidth, kActionHeight);
    // The caption is kept in cooldownText because QuestView::CountDown rewrites it with the time
    // left whenever the server clock changes.
    view->cooldownText = MakePill(cooldown, detail::RewardArt::Clock(), "", {0.93f, 0.92f, 0.98f, 1}, kViolet);
    // Claim, done and cooldown share one place, and each has a status of its own. The active
    // status has no entry, which leaves the place to the advert button. The reward chip is not
    // listed either, so these elements never hide it, unlike the achievement's.
    view->elements = {When(ProgressItemStatus::Completed, {claim}), When(ProgressItemStatus::Rewarded, {done}),
                      When(ProgressItemStatus::OnCooldown, {cooldown->gameObject()})};
    return view;
}

// Builds the pattern row of the offers list. An offer has no status elements: its view is given
// the accept button, the claim button and the done mark as separate fields, all three in the same
// place from 176 to 264.
OfferView* MakeOfferRow(RectTransform* parent) {
    RectTransform* card = MakeCard(parent, "Offer", kRowWidth, kOfferRowHeight);
    auto* view = card->gameObject()->AddComponent<OfferView>();
    view->defaultIcon = detail::RewardArt::GameIcon();

    constexpr float iconSize = 196;
    // Centres the icon in the card: (300 - 196) / 2 = 52 above and below.
    constexpr float iconTop = (kOfferRowHeight - iconSize) / 2;
    // What shows while the icon is being downloaded, under the spinner.
    AddRounded(AtTopLeft(card, "IconBack", 30, iconTop, iconSize, iconSize), {0.93f, 0.92f, 0.98f, 1}, 40)
        ->SetRaycastTarget(false);
    // A raw image draws a plain rectangle, so the corners overlay is stretched over it to give the
    // downloaded picture a rounded look. The spinner is added after the overlay and is therefore
    // drawn above both.
    RectTransform* iconRect = AtTopLeft(card, "Icon", 30, iconTop, iconSize, iconSize);
    iconRect->gameObject()->AddComponent<Platform::RawImage>();
    auto* icon = iconRect->gameObject()->AddComponent<OrvaneFramework::DownloadabeRawImage>();
    icon->fallbackTexture = detail::RewardArt::GameIcon();
    AddIcon(MakeStretched(iconRect, "Corners"), detail::RewardArt::RoundedCorners())
        ->SetType(Platform::Image::Type::Sliced);
    icon->loadingIcon = MakeSpinner(iconRect, 84, kViolet)->transform();
    view->icon = icon;
    view->gameIconButton = iconRect->gameObject()->AddComponent<Platform::Button>();

    // The larger icon ends at 30 + 196 = 226, so the text starts further right than in the other
    // rows. The width of 430 brings it back to the same right edge, 254 + 430 = 684.
    constexpr float left = 254;
    constexpr float width = 430;
    view->titleText =
        Label(AtTopLeft(card, "Title", left, 36, width, 56), 40, kInk, TextAnchor::MiddleLeft, true, false);
    view->descriptionText =
        Label(AtTopLeft(card, "Description", left, 94, width, 84), 30, kMuted, TextAnchor::UpperLeft, false, true);
    RectTransform* status = AtTopLeft(card, "Status", left, 196, 214, 60);
    AddRounded(status, {0.93f, 0.9f, 1, 1}, 30)->SetRaycastTarget(false);
    view->statusText = Label(MakeStretched(status, "Label"), 25, kViolet, TextAnchor::MiddleCenter, true, false);
    // The timer follows the status pill after a gap of 22, from 254 + 214 + 22 = 490 to 680, and
    // so stays within the text column.
    view->timerText =
        Label(AtTopLeft(card, "Timer", left + 214 + 22, 196, 190, 60), 32, kMuted, TextAnchor::MiddleLeft, true, false);

    view->rewardText = MakeRewardChip(AtTopRight(card, "Reward", kSideMargin, 40, kSideWidth, 78));
    view->acceptButton = MakeActionButton(AtTopRight(card, "Accept", kSideMargin, 176, kSideWidth, kActionHeight),
                                          "#play_offer", kAccept);
    view->claimRewardButton =
        MakeActionButton(AtTopRight(card, "Claim", kSideMargin, 176, kSideWidth, kActionHeight), "#claim", kClaim);
    RectTransform* done = AtTopRight(card, "Done", kSideMargin, 176, kSideWidth, kActionHeight);
    MakePill(done, detail::RewardArt::Check(), "#done", {0.87f, 0.96f, 0.89f, 1}, {0.1f, 0.55f, 0.26f, 1});
    view->completedState = done->gameObject();
    return view;
}

// A tab: its button in the bar, and its scrolling list of rows made by `makeRow`, over the window's content area.
template <class MakeRow>
TabPanel* MakeTab(RectTransform* bar, RectTransform* content, std::string name, std::string_view key,
                  Platform::Sprite* icon, MakeRow makeRow) {
    RectTransform* buttonRect = MakeRect(bar, name + "Tab", {0, 1}, {0, 1}, {300, 100});
    // The image must be on the button's own object, because TabPanel::Paint looks for it there to
    // tint it. The tint multiplies the pale gradient: white leaves it as drawn and grey darkens
    // it.
    auto* image = buttonRect->gameObject()->AddComponent<Platform::Image>();
    image->SetSprite(detail::RewardArt::RoundedGradient(kWhite, {0.86f, 0.83f, 1, 1}));
    image->SetType(Platform::Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(50.0f / 48.0f);
    auto* button = buttonRect->gameObject()->AddComponent<Platform::Button>();
    AddIcon(MakeRect(buttonRect, "Icon", {0, 0.5f}, {0, 0.5f}, {46, 46}, {18, 0}), icon);
    RectTransform* caption = MakeStretched(buttonRect, "Caption");
    // The icon covers 18 to 18 + 46 = 64, so the caption starts at 66 to keep clear of it and is
    // centred in what remains.
    caption->SetOffsetMin({66, 0});
    caption->SetOffsetMax({-8, 0});
    AddLocalizedLabel(caption, key, 28, kViolet, TextAnchor::MiddleCenter, true)->SetWordWrap(false);

    // The panels of all tabs are stretched over the same content area. The canvas group has to be
    // on the panel's own object, where TabPanel::Init looks for it; without it Show and Hide would
    // change only the button, and the lists would be drawn over one another.
    RectTransform* panelRect = MakeStretched(content, name);
    panelRect->gameObject()->AddComponent<Platform::CanvasGroup>();
    auto* panel = panelRect->gameObject()->AddComponent<TabPanel>();
    panel->openButton = button;

    RectTransform* viewport = MakeStretched(panelRect, "List");
    viewport->SetOffsetMin({0, 8});
    viewport->SetOffsetMax({0, -8});
    // The image is fully transparent and is there for the pointer to hit, so that a drag that
    // starts between two rows or below the last one still scrolls the list.
    viewport->gameObject()->AddComponent<Platform::Image>()->SetColor({1, 1, 1, 0});
    viewport->gameObject()->AddComponent<Platform::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<Platform::ScrollRect>();
    scroll->SetHorizontal(false);
    // The rows hang from the top edge of the viewport and grow downwards. The anchors are
    // stretched across it, so a width delta of 0 means the full width, and the height of 0 lasts
    // only until FitHeightToRows sets it.
    RectTransform* rows = MakeRect(viewport, "Rows", {0.5f, 1}, {0.5f, 1}, {0, 0});
    rows->SetAnchors({0, 1}, {1, 1});
    rows->SetSizeDelta({0, 0});
    auto* layout = rows->gameObject()->AddComponent<Platform::VerticalLayoutGroup>();
    layout->SetPadding({0, 0, 16, 24});
    layout->SetSpacing(22);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    // This has to share the object with the layout group, whose padding and spacing it reads, and
    // with the rectangle that the scroll view moves.
    rows->gameObject()->AddComponent<detail::FitHeightToRows>();
    scroll->SetContent(rows);
    scroll->SetViewport(viewport);
    // An achievement row contains another ElementSet for its stars. This one sits on the parent of
    // the rows, so the search in TabPanel::Init, which visits a parent before its children, finds
    // the list first.
    auto* list = rows->gameObject()->AddComponent<OrvaneFramework::ElementSet>();
    auto* row = makeRow(rows);
    // The pattern row is a child of the list like the real rows, so it must be inactive:
    // FitHeightToRows skips inactive children and would otherwise add the pattern's height to an
    // empty list.
    row->gameObject()->SetActive(false);
    list->element = row;
    return panel;
}

// The variable is never read; its initializer registers the template during static initialization.
// Inside the function the order of creation is also the drawing order, from the backdrop at the
// bottom to the outside offer button on top.
[[maybe_unused]] const auto trackerWindow = OrvaneFramework::RegisterWindowTemplate<
    ProgressTrackerWindow>([](ProgressTrackerWindow& window) {
    window.isFullScreen = true;
    RectTransform* root = window.RectTransform();
    MakeBackdrop(root);
    Platform::Text* balance = MakeBalance(root);
    balance->gameObject()->AddComponent<OrvaneFramework::WalletView>()->amountText = balance;
    Platform::Button* closeButton = MakeCloseButton(root);
    window.closeButton = closeButton;
    window.closeReconnectButton = closeButton;

    AddShadowedLabel(MakeRect(root, "Title", {0.5f, 1}, {0.5f, 1}, {760, 110}, {0, -170}), "#rewards_title", 84, kWhite,
                     TextAnchor::MiddleCenter);

    // The header is stacked from the top edge: the title takes 170 to 280 and this bar 312 to 432,
    // so the content below it can start at 460. Moving one of them means adjusting the others.
    RectTransform* bar = MakeRect(root, "Tabs", {0.5f, 1}, {0.5f, 1}, {1000, 120}, {0, -312});
    AddRounded(bar, {0.05f, 0.02f, 0.2f, 0.28f}, 60)->SetRaycastTarget(false);
    auto* barLayout = bar->gameObject()->AddComponent<Platform::HorizontalLayoutGroup>();
    // With padding of 10 and two gaps of 10, three tabs share 1000 - 20 - 20 = 960. The group
    // controls their size, so the 300 by 100 given in MakeTab is not final.
    barLayout->SetPadding({10, 10, 10, 10});
    barLayout->SetSpacing(10);
    barLayout->SetChildControlWidth(true);
    barLayout->SetChildControlHeight(true);

    RectTransform* content = MakeStretched(root, "Content");
    content->SetOffsetMin({40, 36});
    content->SetOffsetMax({-40, -460});
    AddRounded(content, {1, 1, 1, 0.1f}, 48)->SetRaycastTarget(false);
    window.achievementsPanel =
        MakeTab(bar, content, "Achievements", "#tab_achievements", detail::RewardArt::Trophy(), &MakeAchievementRow);
    window.questsPanel = MakeTab(bar, content, "Quests", "#tab_quests", detail::RewardArt::Target(), &MakeQuestRow);
    window.offerWallPanel = MakeTab(bar, content, "Offers", "#tab_offers", detail::RewardArt::Coin(), &MakeOfferRow);

    // Made after the tabs so that it is drawn over their lists. It lets the pointer through,
    // because the list under it should stay usable during a fetch.
    RectTransform* loading = MakeRect(content, "Loading", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150});
    window.loadingIcon = loading->gameObject()->AddComponent<Platform::CanvasGroup>();
    window.loadingIcon->SetBlocksRaycasts(false);
    MakeSpinner(loading, 150, kWhite);

    // An outside offer wall's button over the bottom of the list; this program has no such wall.
    RectTransform* more = MakeRect(root, "MoreOffers", {0.5f, 0}, {0.5f, 0}, {560, 124}, {0, 72});
    auto* opener = more->gameObject()->AddComponent<OpenOfferWallButton>();
    // The ready and waiting looks fill the same rectangle, and the button is on the ready one, so
    // there is nothing to press once only the waiting look is active.
    RectTransform* ready = MakeStretched(more, "Ready");
    AddRounded(ready, kAccept, 62);
    AddLocalizedLabel(MakeStretched(ready, "Caption"), "#more_offers", 44, kWhite, TextAnchor::MiddleCenter, true);
    opener->openOfferButton = ready->gameObject()->AddComponent<Platform::Button>();
    opener->readyState = ready->gameObject();
    RectTransform* waiting = MakeStretched(more, "Loading");
    AddRounded(waiting, {1, 1, 1, 0.25f}, 62);
    MakeSpinner(waiting, 70, kWhite);
    opener->loadingState = waiting->gameObject();
    window.externalOfferWallButton = more->gameObject();
    more->gameObject()->SetActive(false);
});

[[maybe_unused]] const auto toast = OrvaneFramework::RegisterWindowTemplate<NotificationWindow>([](NotificationWindow&
                                                                                                       window) {
    window.isFullScreen = false;
    // Long enough to read the toast and tap it.
    window.stayDuration = 2.5f;
    // The root covers the window area without catching the pointer, so that the game under it stays playable;
    // the card sits at its top.
    RectTransform* area = window.RectTransform();
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({});
    area->SetAnchoredPosition({});
    RectTransform* root = MakeRect(area, "Card", {0.5f, 1}, {0.5f, 1}, {1000, 236}, {0, -40});
    AddIcon(root, detail::RewardArt::RoundedGradient(kGold, {0.92f, 0.52f, 0.1f, 1}))
        ->SetType(Platform::Image::Type::Sliced);
    // The face is inset by 5 on each side, so the gold gradient of the card behind it remains
    // visible as a rim.
    RectTransform* faceRect = MakeStretched(root, "Face");
    faceRect->SetOffsetMin({5, 5});
    faceRect->SetOffsetMax({-5, -5});
    auto* face = AddIcon(faceRect, detail::RewardArt::RoundedGradient({0.3f, 0.18f, 0.62f, 1}, {0.16f, 0.1f, 0.4f, 1}));
    face->SetType(Platform::Image::Type::Sliced);
    // The face covers nearly the whole card, so it has to catch the tap, which then goes up to the
    // button on the card.
    face->SetRaycastTarget(true);
    window.viewButton = root->gameObject()->AddComponent<Platform::Button>();

    // Builds one complete heading, disc and caption, in a group that covers the card. Both
    // headings lie in the same place, so the window can switch between quest and achievement with
    // one object each. The name, hint and reward are outside the groups because both kinds use
    // them.
    const auto heading = [root](std::string name, std::string_view key, Platform::Sprite* icon) {
        RectTransform* group = MakeStretched(root, std::move(name));
        RectTransform* disc = AtTopLeft(group, "IconDisc", 34, 38, 160, 160);
        AddIcon(disc, DiscSprite(), {1, 0.93f, 0.72f, 1});
        AddIcon(MakeRect(disc, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {112, 112}), icon);
        AddLocalizedLabel(AtTopLeft(group, "Caption", 228, 34, 520, 50), key, 34, kGold, TextAnchor::MiddleLeft, true)
            ->SetWordWrap(false);
        return group->gameObject();
    };
    window.questTitle = heading("QuestTitle", "#quest_completed", detail::RewardArt::Target());
    window.achievementTitle = heading("AchievementTitle", "#achievement_completed", detail::RewardArt::Trophy());
    window.itemNameText =
        Label(AtTopLeft(root, "Name", 228, 86, 520, 66), 46, kWhite, TextAnchor::MiddleLeft, true, false);
    AddLocalizedLabel(AtTopLeft(root, "Hint", 228, 156, 520, 44), "#tap_to_view", 30, {0.8f, 0.76f, 1, 1},
                      TextAnchor::MiddleLeft);
    // The chip is 206 wide and 34 from the right edge, so it starts at 1000 - 34 - 206 = 760, just
    // clear of the texts, which end at 228 + 520 = 748.
    window.rewardText = MakeRewardChip(MakeRect(root, "Reward", {1, 0.5f}, {1, 0.5f}, {206, 84}, {-34, 0}));
});

}  // namespace

}  // namespace KlemborSDK
