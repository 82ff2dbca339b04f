/*
 * Shows boards as tabs and fills a list from the selected one. OnStartShowing takes shared
 * ownership of the boards, subscribes to them and selects the first tab; a selection leads through
 * SelectedTab_OnValueChanged to DisplayLeaderboard, which uses the rows the board already holds or
 * turns to FetchEntries. Late answers are filtered by Answers, which depends on showing_ and the
 * current tab. StopHearingBoards undoes the subscriptions when the window hides or is destroyed.
 * The second half builds the widgets and registers them as the window's template.
 */
#include "ui/stock/LeaderboardWindow.h"

#include <memory>

#include "core/app/App.h"
#include "core/modules/IFacebookCloudAuthentication.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/detail/AccountLook.h"
#include "ui/stock/detail/Localize.h"
#include "ui/windows/WindowTemplate.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;

std::string LeaderboardWindow::LeaderboardTab::Name() const { return detail::Localize(Leaderboard->GetTitle()); }

LeaderboardWindow::LeaderboardWindow(const LeaderboardWindow& other)
    : WindowWithArgs(other),
      elements(other.elements),
      playerEntry(other.playerEntry),
      toolbar(other.toolbar),
      loadingPanel(other.loadingPanel),
      globalLeaderboardsButton(other.globalLeaderboardsButton),
      friendsOnlyLeaderboardButton(other.friendsOnlyLeaderboardButton) {}

void LeaderboardWindow::OnStartShowing(const std::vector<std::shared_ptr<ILeaderboard>>& boards) {
    WindowWithArgs::OnStartShowing(boards);
    showing_ = true;
    leaderboards.clear();
    for (const std::shared_ptr<ILeaderboard>& board : boards) {
        leaderboards.emplace_back(board);
        // Paired with the removal in StopHearingBoards, which walks the same vector: a board has
        // to be in leaderboards to be unsubscribed later.
        board->OnPlayerEntryUpdated().Add(this, &LeaderboardWindow::Leaderboard_OnPlayerEntryUpdated);
    }
    // The toolbar gets the addresses of the vector's elements, so they are taken in a second loop,
    // once the vector has stopped growing. An emplace_back that reallocates would leave earlier
    // pointers dangling.
    std::vector<ITab*> tabs;
    for (LeaderboardTab& tab : leaderboards) tabs.push_back(&tab);
    // The handler goes before the set-up, whose own selection would otherwise display the board a second time.
    if (selectedTabToken_) toolbar->SelectedTab().RemoveOnValueChanged(selectedTabToken_);
    toolbar->SetUp(tabs, 0);
    selectedTabToken_ =
        toolbar->SelectedTab().AddOnValueChanged([this](const int& index) { SelectedTab_OnValueChanged(index); });
    // Nothing in this method calls DisplayLeaderboard itself; the first board relies on the
    // handler added just above hearing this selection, so the order matters.
    toolbar->SetSelected(0);
    // This runs on every show, so the old listeners are dropped first. Otherwise the second show
    // would leave two on the button and one tap would request the rows twice.
    globalLeaderboardsButton->onClick().RemoveAllListeners();
    globalLeaderboardsButton->onClick().AddListener([this] { SetLeaderboardTypeAsFriendsOnly(false); });
    friendsOnlyLeaderboardButton->onClick().RemoveAllListeners();
    friendsOnlyLeaderboardButton->onClick().AddListener([this] { SetLeaderboardTypeAsFriendsOnly(true); });
}

void LeaderboardWindow::OnStartHiding() { StopHearingBoards(); }

// A normal hide has already cleared showing_ in OnStartHiding, so the handlers are removed here
// only when the window is destroyed while still up.
void LeaderboardWindow::OnDestroy() {
    if (showing_) StopHearingBoards();
}

// Clearing showing_ makes Answers refuse whatever arrives from now on. The vector is kept, because
// the toolbar was given pointers to its tabs.
void LeaderboardWindow::StopHearingBoards() {
    showing_ = false;
    for (const LeaderboardTab& tab : leaderboards)
        tab.Leaderboard->OnPlayerEntryUpdated().Remove(this, &LeaderboardWindow::Leaderboard_OnPlayerEntryUpdated);
}

void LeaderboardWindow::Update() {
    if (elements) elements->UpdateElements();
}

// The index is ignored and read again from the toolbar, which leaves the range check in one place.
void LeaderboardWindow::SelectedTab_OnValueChanged(int) { DisplayLeaderboard(GetSelectedLeaderboard()); }

// Returns a borrowed pointer: the shared one in leaderboards keeps the board alive until the next
// show clears the vector. An index outside the tabs gives null, so with three boards both -1 and 3
// do.
ILeaderboard* LeaderboardWindow::GetSelectedLeaderboard() const {
    const int index = toolbar->SelectedTab().Value();
    if (index < 0 || static_cast<std::size_t>(index) >= leaderboards.size()) return nullptr;
    return leaderboards[static_cast<std::size_t>(index)].Leaderboard.get();
}

bool LeaderboardWindow::Answers(ILeaderboard* leaderboard) const {
    return showing_ && leaderboard == GetSelectedLeaderboard();
}

// Starts from an empty list, so the previous board's rows do not linger under the new tab. The
// player's own row and the list are then filled independently, each from what the board holds or
// from its own request.
void LeaderboardWindow::DisplayLeaderboard(ILeaderboard* leaderboard) {
    ClearList();
    if (!leaderboard) {
        ShowPlayerEntry(nullptr);
        loadingPanel->SetActive(false);
        return;
    }
    if (ILeaderboard::Entry entry = leaderboard->GetPlayerEntry()) {
        ShowPlayerEntry(entry);
    } else {
        ShowPlayerEntry(nullptr);
        // The answer may come after the window is destroyed or another tab is selected. The
        // captured pointer is therefore tested before Answers is called through it.
        leaderboard->FetchPlayerEntry().Done(
            [self = ObjectPtr<LeaderboardWindow>(this), leaderboard](const ILeaderboard::Entry& fetched) {
                if (self && self->Answers(leaderboard)) self->ShowPlayerEntry(fetched);
            });
    }
    // An empty board counts as not fetched yet, so one that really has no players is asked again
    // each time it is displayed.
    if (leaderboard->GetPlayers().empty() || !leaderboard->EntriesInSync()) {
        FetchEntries(leaderboard, isCurrentlyFriendsOnly);
    } else {
        loadingPanel->SetActive(false);
        FillList(leaderboard->GetPlayers());
    }
}

void LeaderboardWindow::FetchEntries(ILeaderboard* leaderboard, bool isFriendsOnly) {
    // Only the selected board's request changes the list; the others just bring their boards up to date.
    if (Answers(leaderboard)) {
        ClearList();
        loadingPanel->SetActive(true);
    }
    leaderboard->FetchEntries(isFriendsOnly)
        .Done([self = ObjectPtr<LeaderboardWindow>(this),
               leaderboard](const std::vector<ILeaderboard::Entry>& entries) {
            if (!self || !self->Answers(leaderboard)) return;
            self->loadingPanel->SetActive(false);
            self->FillList(entries);
        });
}

// The flag is stored before any linking and read again by UpdateLeaderboards. If a call with false
// comes while the link is pending, the finished link therefore refreshes for all players, not for
// friends. Without an app or the Facebook module the link step is skipped and the rows are
// requested directly.
void LeaderboardWindow::SetLeaderboardTypeAsFriendsOnly(bool isFriendsOnly) {
    isCurrentlyFriendsOnly = isFriendsOnly;
    IApp* app = App<>::Core();
    auto* facebook = isFriendsOnly && app ? app->GetModule<IFacebookCloudAuthentication>() : nullptr;
    if (facebook && !facebook->IsLinked()) {
        facebook->LinkAccount().Done(
            [self = ObjectPtr<LeaderboardWindow>(this)](const std::shared_ptr<FacebookProfile>&) {
                if (self) self->UpdateLeaderboards();
            });
        return;
    }
    UpdateLeaderboards();
}

// Only the button for the other mode is active: in friends mode that is the global one. Every
// board is fetched, not just the selected one, since the mode applies to all tabs.
void LeaderboardWindow::UpdateLeaderboards() {
    globalLeaderboardsButton->gameObject()->SetActive(isCurrentlyFriendsOnly);
    friendsOnlyLeaderboardButton->gameObject()->SetActive(!isCurrentlyFriendsOnly);
    for (const LeaderboardTab& tab : leaderboards) FetchEntries(tab.Leaderboard.get(), isCurrentlyFriendsOnly);
}

// The event does not say which board changed, so the selected board's entry is simply read again.
// An update of another board redraws the same row.
void LeaderboardWindow::Leaderboard_OnPlayerEntryUpdated() {
    ILeaderboard* selected = GetSelectedLeaderboard();
    ShowPlayerEntry(selected ? selected->GetPlayerEntry() : nullptr);
}

void LeaderboardWindow::ShowPlayerEntry(const ILeaderboard::Entry& entry) {
    if (!entry) {
        playerEntry->Hide();
        return;
    }
    playerEntry->Show();
    playerEntry->SetUp(entry);
}

void LeaderboardWindow::ClearList() { elements->SetUp<LeaderboardEntryView>(std::vector<ILeaderboard::Entry>{}); }

// Update would reach UpdateElements on its own; calling it here as well brings the list up to date
// at once.
void LeaderboardWindow::FillList(const std::vector<ILeaderboard::Entry>& entries) {
    elements->SetUp<LeaderboardEntryView>(entries);
    elements->UpdateElements();
}

namespace {

using namespace StockStyle;
using namespace detail::AccountLook;
using Platform::RectTransform;
using Platform::TextAnchor;

constexpr float kPanelHeight = 1720;
constexpr float kTabsHeight = 112;
constexpr float kModeHeight = 96;
constexpr float kRowHeight = 132;
constexpr float kRowSpacing = 14;
// Distances from the panel's top and bottom edges to the list. The top one adds up the title, the
// tabs, the mode row and a gap after each, that is kTitleBottom + 208 + 3 * kGap; the bottom one
// leaves room for the player's own row. A change of a height above moves the list with it.
constexpr float kListTop = kTitleBottom + kGap + kTabsHeight + kGap + kModeHeight + kGap;
constexpr float kListBottom = kPadding + kRowHeight + kGap;

// A row: the rank, the avatar, the name, and the score with the value's icon on the right.
LeaderboardEntryView* MakeRow(RectTransform* parent, Platform::Color background) {
    // From the left edge the rank takes 16 to 126, the avatar 136 to 228 and the name 256 to 646.
    // From the right edge the icon takes 28 to 84 and the score 100 to 300. Widening one column
    // means shifting its neighbours.
    RectTransform* row = MakeRect(parent, "Row", {0.5f, 1}, {0.5f, 1}, {kContentWidth, kRowHeight});
    AddRounded(row, background, kRowRadius);
    auto* view = row->gameObject()->AddComponent<LeaderboardEntryView>();
    view->position = AddLabel(MakeRect(row, "Position", {0, 0.5f}, {0, 0.5f}, {110, kRowHeight}, {16, 0}), 48, kBody,
                              TextAnchor::MiddleCenter, true);
    RectTransform* avatarRect = MakeRect(row, "Avatar", {0, 0.5f}, {0, 0.5f}, {92, 92}, {136, 0});
    avatarRect->gameObject()->AddComponent<Platform::RawImage>();
    auto* avatar = avatarRect->gameObject()->AddComponent<DownloadabeRawImage>();
    avatar->loadingIcon = MakeSpinner(avatarRect, 64, kPrimary, {}, background)->transform();
    avatar->fallbackTexture = PlaceholderAvatar();
    view->avatar = avatar;
    view->displayName = AddLabel(MakeRect(row, "Name", {0, 0.5f}, {0, 0.5f}, {390, kRowHeight}, {256, 0}), 46, kTitle,
                                 TextAnchor::MiddleLeft);
    // A long name must stay on one line, as the row's height is fixed.
    view->displayName->SetWordWrap(false);
    RectTransform* icon = MakeRect(row, "ValueIcon", {1, 0.5f}, {1, 0.5f}, {56, 56}, {-28, 0});
    auto* valueIcon = icon->gameObject()->AddComponent<Platform::Image>();
    valueIcon->SetSprite(DiscSprite());
    valueIcon->SetColor(kAccent);
    view->valueIcon = valueIcon;
    view->score = AddLabel(MakeRect(row, "Score", {1, 0.5f}, {1, 0.5f}, {200, kRowHeight}, {-100, 0}), 48, kTitle,
                           TextAnchor::MiddleRight, true);
    return view;
}

// A pill button on the right of the mode row.
Platform::Button* MakeModeButton(RectTransform* row, std::string name, std::string_view key) {
    // Both mode buttons get the same place at the row's right edge, which works because only one
    // of them is active at a time. A radius of half the height, 48 of 96, rounds the ends fully.
    RectTransform* rect = MakeRect(row, std::move(name), {1, 0.5f}, {1, 0.5f}, {340, kModeHeight});
    AddRounded(rect, kSecondary, kModeHeight / 2);
    auto* button = rect->gameObject()->AddComponent<Platform::Button>();
    AddLocalizedLabel(MakeStretched(rect, "Caption"), key, 44, kSecondaryText, TextAnchor::MiddleCenter, true);
    return button;
}

// Nothing reads this constant; its initialisation is what registers the builder.
[[maybe_unused]] const auto registered = RegisterWindowTemplate<LeaderboardWindow>([](LeaderboardWindow& window) {
    RectTransform* panel = MakePopUp(window, kPanelHeight);
    MakeTitle(panel, "#leaderboard");
    window.closeButton = MakeCloseButton(panel);

    // The tabs: a sunken bar whose selected tab is a white pill.
    RectTransform* tabs =
        MakeRect(panel, "Tabs", {0.5f, 1}, {0.5f, 1}, {kContentWidth, kTabsHeight}, {0, -(kTitleBottom + kGap)});
    AddRounded(tabs, kField, kTabsHeight / 2);
    auto* tabsLayout = tabs->gameObject()->AddComponent<Platform::HorizontalLayoutGroup>();
    tabsLayout->SetPadding({10, 10, 10, 10});
    tabsLayout->SetSpacing(10);
    tabsLayout->SetChildControlWidth(true);
    tabsLayout->SetChildControlHeight(true);
    auto* tabSet = tabs->gameObject()->AddComponent<ElementSet>();
    // The bar's padding of 10 above and below leaves 112 - 20 = 92 for a tab, and half of that,
    // 46, is the radius of the selected pill.
    RectTransform* tab = MakeRect(tabs, "Tab", {0, 1}, {0, 1}, {kContentWidth, kTabsHeight - 20});
    // A transparent graphic catches the tab's clicks.
    tab->gameObject()->AddComponent<Platform::Image>()->SetColor({1, 1, 1, 0});
    auto* tabButton = tab->gameObject()->AddComponent<ToolbarButton>();
    RectTransform* selected = MakeStretched(tab, "Selected");
    AddRounded(selected, kPanel, (kTabsHeight - 20) / 2)->SetRaycastTarget(false);
    tabButton->selectedState = selected->gameObject();
    tabButton->nameText = AddLabel(MakeStretched(tab, "Name"), 44, kTitle, TextAnchor::MiddleCenter, true);
    // The tab is only the model for the set's elements, so it is inactive and does not appear as a
    // tab itself. The list's row below is treated the same way.
    tab->gameObject()->SetActive(false);
    tabSet->element = tabButton;
    window.toolbar =
        tabs->gameObject()->AddComponent<Toolbar>([tabSet](Toolbar& toolbar) { toolbar.tabsSet = tabSet; });

    RectTransform* mode = MakeRect(panel, "Mode", {0.5f, 1}, {0.5f, 1}, {kContentWidth, kModeHeight},
                                   {0, -(kTitleBottom + kGap + kTabsHeight + kGap)});
    window.globalLeaderboardsButton = MakeModeButton(mode, "Everyone", "#everyone");
    // Matches isCurrentlyFriendsOnly, which starts as false: all players are shown, so only the
    // friends button is offered.
    window.globalLeaderboardsButton->gameObject()->SetActive(false);
    window.friendsOnlyLeaderboardButton = MakeModeButton(mode, "Friends", "#friends");

    // The list: a clipped viewport over content anchored at its top.
    RectTransform* viewport = MakeStretched(panel, "List");
    viewport->SetOffsetMin({kPadding, kListBottom});
    viewport->SetOffsetMax({-kPadding, -kListTop});
    // An invisible graphic gives the scroll rect something to receive drags on, also in the gaps
    // between rows.
    viewport->gameObject()->AddComponent<Platform::Image>()->SetColor({1, 1, 1, 0});
    viewport->gameObject()->AddComponent<Platform::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<Platform::ScrollRect>();
    scroll->SetHorizontal(false);
    RectTransform* content = MakeRect(viewport, "Content", {0.5f, 1}, {0.5f, 1}, {kContentWidth, 0});
    // With anchors stretched across the top edge, the size delta is added to the viewport's width.
    // It has to be reset to zero, or the content would be wider than the viewport by
    // kContentWidth.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, 0});
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    auto* list = viewport->gameObject()->AddComponent<InfiniteElementSet>();
    list->spacing = kRowSpacing;
    list->scrollRect = scroll;
    LeaderboardEntryView* row = MakeRow(content, kField);
    row->gameObject()->SetActive(false);
    list->element = row;
    window.elements = list;
    // The cover lies over the viewport only, so the tabs and the mode button stay in reach during
    // a fetch.
    window.loadingPanel = MakeLoadingCover(viewport);

    // The player's own row, apart from the list.
    RectTransform* own = MakeRect(panel, "Player", {0.5f, 0}, {0.5f, 0}, {kContentWidth, kRowHeight}, {0, kPadding});
    LeaderboardEntryView* player = MakeRow(own, kHighlight);
    player->RectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    player->RectTransform()->SetPivot({0.5f, 0.5f});
    window.playerEntry = player;
    // Hidden until ShowPlayerEntry has an entry to put in it.
    player->gameObject()->SetActive(false);
});

}  // namespace

}  // namespace OrvaneFramework
