// The character shop panel, inside the front-end: above the menu so it covers the start
// screen, below the coins panel so a short purse opens that panel over the shop, and
// below the chest. Also brings in the front-end's characters button, which opens it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/UiHorizontalLayoutGroup.h"
#include "engine/ui/UiLayoutElement.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiScrollView.h"
#include "game/menus/ShopUIManager.h"
#include "game/menus/ShopUnit.h"
#include "game/menus/SkinsShopController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/CelebrationBurst.h"
#include "game/presentation/HappyHop.h"
#include "game/presentation/IdleMotion.h"
#include "game/state/Roster.h"
#include "scenes/FrontEndUi.h"
#include "scenes/GameSceneParts.h"

namespace scenes {

namespace {

using namespace scenes::ui;

// Tiles per page: the coin characters with the random one, the video characters, the
// chest characters with the always-open one.
constexpr int kTilesPerPage[SkinsShopController::_numberOfGroups] = {6, 3, 4};
constexpr int kTilesPerRow = 3;
// Narrower than the view, so the next page's first column shows at the edge, and whole:
// three columns of 190 with gaps of 20 span 610; pages 640 apart keep 30 between them
// and bring the neighbour's near column 15 inside the 1080 of the view.
constexpr float kPageWidth = 640;
constexpr float kTileSize = 190;
constexpr float kTileGap = 20;
constexpr float kScrollHeight = 560;
constexpr float kScrollY = -260;
constexpr float kPageControlsY = -575;
// All six action nodes, the three buttons and the three markers, take this same spot and size, so
// two of them active together would overlap.
constexpr eng::Vec2 kActionAt{0, -720};
constexpr eng::Vec2 kActionSize{560, 170};

// The snap and the swipe.
constexpr float kTimeToJustify = 1;
// OutBack runs a little past its target and then settles back, so a page overshoots before it
// comes to rest.
constexpr eng::Ease kJustifyEase = eng::Ease::OutBack;
constexpr float kThresholdSpeed = 100;

// The renderer draws these without colour.
constexpr const char* kGrayscaleShader = "grayscale";

using ShopMethod = void (SkinsShopController::*)();

// Binds a button to a shop method that takes no arguments. The closure keeps a Ref rather than the
// raw pointer and resolves it at each click, so a click that finds no shop does nothing.
void OnClick(eng::UiButton* button, SkinsShopController* shop, ShopMethod method) {
  eng::Ref<SkinsShopController> ref(shop);
  button->onClick.Add([ref, method] {
    if (SkinsShopController* s = ref.Get()) (s->*method)();
  });
}

ShopUnit* BuildTile(eng::Scene& scene, eng::GameObject* page, int rosterIndex, eng::Vec2 at,
                    const std::shared_ptr<eng::Material>& closed, SkinsShopController* shop) {
  eng::UiButton* button =
      Button(scene, "ShopTile" + std::to_string(rosterIndex), page, at, {kTileSize, kTileSize}, "ui_shop_tile");
  eng::GameObject* tile = &button->gameObject();
  auto* unit = tile->AddComponent<ShopUnit>();
  unit->_bgImage = tile->GetComponent<eng::UiImage>();
  unit->_frameImage = Image(Rect(scene, "Frame", tile, {0, 0}, {kTileSize, kTileSize}), "ui_shop_frame",
                            eng::Color::Clear(), false);
  unit->_icon = Image(Rect(scene, "Icon", tile, {0, 0}, {156, 156}), "", eng::Color::White(), false);
  unit->_labelImage = Image(Rect(scene, "Label", tile, {60, 60}, {62, 62}), "", eng::Color::White(), false);
  eng::GameObject* badge = Rect(scene, "Badge", tile, {78, 78}, {50, 50});
  Image(badge, "ui_badge", eng::Color::White(), false);
  auto* pulse = badge->AddComponent<IdleMotion>();
  pulse->breathe = 0.14f;
  pulse->period = 0.9f;
  badge->SetActive(false);
  unit->_klichnik = badge;
  // The price on a small dark tag at the foot of the tile.
  eng::GameObject* tag = Rect(scene, "PriceTag", tile, {0, -80}, {150, 56});
  Image(tag, "ui_counter", eng::Color::White(), false);
  Image(Rect(scene, "PriceIcon", tag, {-48, 0}, {44, 44}), "ui_coin", eng::Color::White(), false);
  unit->_priceText = Label(scene, "PriceText", tag, {20, 0}, {96, 50}, "0", 34);
  unit->_priceTag = tag;
  tag->SetActive(false);
  unit->_closedMaterial = closed;
  unit->_freeSprite = "ui_label_free";
  unit->_chestSprite = "ui_label_chest";

  eng::Ref<SkinsShopController> shopRef(shop);
  eng::Ref<ShopUnit> unitRef(unit);
  button->onClick.Add([shopRef, unitRef] {
    if (SkinsShopController* s = shopRef.Get()) s->ShopUnitPressed(unitRef.Get());
  });
  return unit;
}

// Rows of three, centred on the page.
eng::Vec2 TilePosition(int slot, int tilesOnPage) {
  // Distance between the centres of neighbouring tiles, the same across and down: 220 + 30 = 250.
  float pitch = kTileSize + kTileGap;
  // Rounds up, so a partly filled last row still counts: 4 tiles give (4 + 2) / 3 = 2 rows.
  int rows = (tilesOnPage + kTilesPerRow - 1) / kTilesPerRow;
  int row = slot / kTilesPerRow;
  // The last row may be short, and it is centred by its own count: with 4 tiles, row 1 holds
  // min(3, 4 - 3) = 1.
  int inRow = std::min(kTilesPerRow, tilesOnPage - row * kTilesPerRow);
  int column = slot % kTilesPerRow;
  // Offsets are from the page centre, with y growing upwards. On the page of 6, slot 0 lands at
  // (-250, 125). On the page of 4, slot 3 is alone in its row and lands at (0, -125).
  return {(float(column) - float(inRow - 1) / 2) * pitch, (float(rows - 1) / 2 - float(row)) * pitch};
}

// Builds the swipeable strip: a masked viewport, a wide content row inside it and one page per
// group. The tiles go straight into the shop's three blocks, and the scroll parts are handed over
// at the end, so the shop component must exist before this runs.
void BuildPages(eng::Scene& scene, eng::GameObject* panel, eng::GameObject* canvas, SkinsShopController* shop) {
  eng::GameObject* scrollObj = scene.CreateObject("ShopScroll", &panel->transform());
  auto* viewport = scrollObj->AddComponent<eng::RectTransform>();
  // Anchored to both side edges with a width delta of 0, so the viewport is as wide as the panel,
  // while its height stays fixed.
  viewport->SetAnchors({0, 0.5f}, {1, 0.5f});
  viewport->SetSizeDelta({0, kScrollHeight});
  viewport->SetAnchoredPosition({0, kScrollY});
  Image(scrollObj, "", eng::Color::Clear());  // catches the drags between tiles
  // Clips the pages to the viewport; the content is wider than it and would otherwise draw across
  // the rest of the panel.
  scrollObj->AddComponent<eng::UiRectMask>();
  auto* scroll = scrollObj->AddComponent<eng::UiScrollView>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->movementType = eng::UiScrollView::MovementType::Elastic;

  // Sized to three pages plus the margins when the shop first opens.
  eng::GameObject* contentObj = scene.CreateObject("ShopContent", &scrollObj->transform());
  auto* content = contentObj->AddComponent<eng::RectTransform>();
  // Tied to the left edge at full height, with the pivot on that edge too, so a change of width
  // extends the strip to the right and leaves its left end in place.
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({float(SkinsShopController::_numberOfGroups) * kPageWidth, 0});
  auto* row = contentObj->AddComponent<eng::UiHorizontalLayoutGroup>();
  row->childAlignment = eng::UiAlignment::MiddleCenter;
  scroll->content = content;

  auto closed = std::make_shared<eng::Material>(kGrayscaleShader);
  // One flat list of roster indices for all pages. The counter below runs on from page to page, so
  // the first 6 entries fall on page 0, the next 3 on page 1 and the last 4 on page 2. The list's
  // order must therefore match kTilesPerPage.
  std::vector<int> order = SkinsShopController::TileOrder(roster::DefaultRoster());
  size_t next = 0;
  for (int p = 0; p < SkinsShopController::_numberOfGroups; ++p) {
    eng::GameObject* page = Rect(scene, "ShopPage" + std::to_string(p), contentObj, {0, 0}, {kPageWidth, kScrollHeight});
    auto* element = page->AddComponent<eng::UiLayoutElement>();
    element->preferredWidth = kPageWidth;
    // All pages get the same preferred width, and the shop is given the element of the first one
    // only.
    if (p == 0) shop->_groupLayoutElement = element;
    // A reference, so push_back fills the shop's own vector and not a copy. Any page after the
    // second falls to block 2, so a fourth group would need its own case here.
    std::vector<eng::Ref<ShopUnit>>& block =
        p == 0 ? shop->_charUnitsBlock0 : (p == 1 ? shop->_charUnitsBlock1 : shop->_charUnitsBlock2);
    for (int slot = 0; slot < kTilesPerPage[p]; ++slot) {
      // Named after the character the shop will put there; the shop renames on filling.
      int rosterIndex = next < order.size() ? order[next++] : -1;
      // Tiles beyond the end of the order are still built, with index -1, so each block has its
      // full number of units.
      block.push_back(BuildTile(scene, page, rosterIndex, TilePosition(slot, kTilesPerPage[p]), closed, shop));
    }
  }
  // There are 13 tiles in all. A fourteenth character would get none, and this warning is the only
  // sign of it; a shorter roster passes without a message.
  if (next < order.size()) eng::Log::Warning("Shop: the roster has more characters than the shop has tiles");

  shop->_mainCanvasTr = canvas->GetComponent<eng::RectTransform>();
  shop->_contenTransform = content;
  shop->_scrollRect = scroll;
}

// Under the pages: an arrow either side of one dot a page, the page on view lit.
void BuildPageControls(eng::Scene& scene, eng::GameObject* panel, SkinsShopController* shop) {
  eng::GameObject* row = Rect(scene, "ShopPageControls", panel, {0, kPageControlsY}, {600, 100});
  for (int p = 0; p < SkinsShopController::_numberOfGroups; ++p) {
    const float x = (float(p) - float(SkinsShopController::_numberOfGroups - 1) / 2) * 56;
    shop->_pageDots.push_back(
        Image(Rect(scene, "ShopPageDot" + std::to_string(p), row, {x, 0}, {34, 34}), "ui_page_dot", eng::Color::White(), false));
  }
  eng::UiButton* previous = Button(scene, "ShopPreviousPageButton", row, {-190, 0}, {96, 96}, "ui_arrow_left");
  OnClick(previous, shop, &SkinsShopController::PreviousPage);
  eng::UiButton* next = Button(scene, "ShopNextPageButton", row, {190, 0}, {96, 96}, "ui_arrow_right");
  OnClick(next, shop, &SkinsShopController::NextPage);
  shop->_previousPageButton = &previous->gameObject();
  shop->_nextPageButton = &next->gameObject();
}

// A grey marker in place of an action: says why there is nothing to press.
eng::GameObject* Marker(eng::Scene& scene, std::string name, eng::GameObject* panel, std::string text) {
  // Made of an image and a label with no button component, so unlike the real actions it has no
  // click to bind.
  eng::GameObject* marker = Rect(scene, name, panel, kActionAt, kActionSize);
  Image(marker, "ui_button_grey", eng::Color::White(), false);
  Label(scene, name + "Text", marker, {0, 0}, {520, 120}, std::move(text), 56);
  return marker;
}

void BuildActions(eng::Scene& scene, eng::GameObject* panel, SkinsShopController* shop) {
  eng::UiButton* buy = Button(scene, "ShopBuyButton", panel, kActionAt, kActionSize, "ui_button_green");
  Image(Rect(scene, "ShopBuyCoinIcon", &buy->gameObject(), {-170, 0}, {90, 90}), "ui_coin", eng::Color::White(), false);
  shop->_buyButtonText = Label(scene, "ShopPriceText", &buy->gameObject(), {40, 0}, {300, 110}, "0", 72);
  shop->_buyButton = &buy->gameObject();
  OnClick(buy, shop, &SkinsShopController::BuyCoinsButtonPressed);

  eng::UiButton* video = Button(scene, "ShopVideoButton", panel, kActionAt, kActionSize, "ui_button_green");
  Image(Rect(scene, "ShopVideoIcon", &video->gameObject(), {-170, 0}, {110, 110}), "ui_video", eng::Color::White(),
        false);
  shop->_buyForVideoButtonText = Label(scene, "ShopVideosLeftText", &video->gameObject(), {40, 0}, {300, 110}, "0", 72);
  // The number alone says nothing: what it counts is said under it.
  Label(scene, "ShopVideosLeftCaption", &video->gameObject(), {0, -118}, {620, 56}, "VIDEOS TO UNLOCK", 40);
  shop->_buyForVideosButton = &video->gameObject();
  OnClick(video, shop, &SkinsShopController::ViewVideoButtonPressed);

  eng::UiButton* select = Button(scene, "ShopSelectButton", panel, kActionAt, kActionSize, "ui_button_green");
  Label(scene, "ShopSelectText", &select->gameObject(), {0, 0}, {520, 120}, "SELECT", 64);
  shop->_selectButton = &select->gameObject();
  OnClick(select, shop, &SkinsShopController::SelectButtonPressed);

  shop->_selectedButton = Marker(scene, "ShopSelectedButton", panel, "IN USE");
  shop->_noVideosButton = Marker(scene, "ShopNoVideosButton", panel, "NO VIDEO RIGHT NOW");
  shop->_getFromChestButton = Marker(scene, "ShopFromChestButton", panel, "FOUND IN THE CHEST");
  for (const eng::Ref<eng::GameObject>* node : {&shop->_buyButton, &shop->_buyForVideosButton, &shop->_selectButton,
                                                &shop->_selectedButton, &shop->_noVideosButton,
                                                &shop->_getFromChestButton})
    (*node)->SetActive(false);
}

}  // namespace

// The shop's own small settings: a gear that opens the sound and music switches.
static void BuildShopSettings(eng::Scene& scene, eng::GameObject* panel) {
  // The manager sits on the shop panel itself, beside the shop controller, and has its own icons
  // and canvas to look after.
  auto* manager = panel->AddComponent<ShopUIManager>();
  // Bind takes the method's name as text, unlike OnClick, so the compiler will not notice if the
  // method is renamed.
  Bind(Button(scene, "ShopSettingsButton", panel, {-420, 850}, {120, 120}, "ui_settings"), manager,
       "SettingsButtonPressed");
  eng::GameObject* canvas = Rect(scene, "ShopSettingsCanvas", panel, {-300, 680}, {380, 170});
  Image(canvas, "ui_switch_row");
  eng::UiButton* sound = Button(scene, "ShopSoundSwitch", canvas, {-90, 0}, {130, 130}, "ui_circle");
  manager->soundSettingsIcon = Image(Rect(scene, "ShopSoundIcon", &sound->gameObject(), {0, 0}, {100, 100}), "",
                                     eng::Color::White(), false);
  Bind(sound, manager, "SoundButtonPressed");
  eng::UiButton* music = Button(scene, "ShopMusicSwitch", canvas, {90, 0}, {130, 130}, "ui_circle");
  manager->musicSettingsIcon = Image(Rect(scene, "ShopMusicIcon", &music->gameObject(), {0, 0}, {100, 100}), "",
                                     eng::Color::White(), false);
  Bind(music, manager, "MusicButtonPressed");
  manager->settingsCanvas = canvas;
  // The switch row starts closed, and the gear is what opens it.
  canvas->SetActive(false);
}

void BuildShop(eng::Scene& scene, GameSceneParts& parts) {
  StartUIController* ui = parts.frontEnd;
  if (!ui || !parts.uiCanvas) {
    eng::Log::Warning("Shop: no front-end to build the shop into");
    return;
  }
  eng::GameObject* frontEnd = &ui->gameObject();
  eng::GameObject* panel = Stretch(scene, "ShopPanel", frontEnd);
  if (eng::GameObject* coins = ui->_coinsPanelNode.Get())
    panel->transform().SetSiblingIndex(coins->transform().GetSiblingIndex());

  auto* shop = panel->AddComponent<SkinsShopController>();
  shop->_uiController = ui;
  shop->_bwMaterial = std::make_shared<eng::Material>(kGrayscaleShader);
  shop->_timeToJustify = kTimeToJustify;
  shop->_justifyEase = kJustifyEase;
  shop->_thresholdSpeed = kThresholdSpeed;

  // Opaque: nothing of the screen under the shop shows through.
  eng::GameObject* background = Stretch(scene, "ShopBackground", panel);
  AddBackdropBubbles(scene, background, Image(background, "ui_shop_bg", {0.09f, 0.13f, 0.22f, 1}));
  auto* burst = Rect(scene, "ShopPurchaseBurst", panel, {0, 470}, {10, 10})->AddComponent<CelebrationBurst>();
  burst->_particle = BurstParticle();
  burst->_sprites = BurstSprites();
  burst->count = 22;
  shop->_purchaseBurst = burst;
  shop->_bigIcon = Image(Rect(scene, "ShopBigIcon", panel, {0, 470}, {560, 560}), "", eng::Color::White(), false);
  shop->_bigIconHop = shop->_bigIcon->gameObject().AddComponent<HappyHop>();
  // The balance, where the menu shows it, so a price can be read against it.
  eng::GameObject* balance = Rect(scene, "ShopBalance", panel, {0, 850}, {360, 120});
  Image(balance, "ui_counter", eng::Color::White(), false);
  Image(Rect(scene, "ShopBalanceIcon", balance, {-120, 0}, {100, 100}), "ui_coin", eng::Color::White(), false);
  shop->_balanceText = Label(scene, "ShopBalanceText", balance, {50, 0}, {220, 100}, "0", 64,
                             eng::UiAlignment::MiddleRight);
  shop->_selectedCharName = Heading(scene, "ShopCharName", panel, {0, 130}, {900, 110}, "", 80);
  BuildPages(scene, panel, parts.uiCanvas, shop);
  BuildPageControls(scene, panel, shop);
  BuildActions(scene, panel, shop);
  eng::UiButton* close = Button(scene, "ShopCloseButton", panel, {420, 850}, {120, 120}, "ui_close");
  BuildShopSettings(scene, panel);
  OnClick(close, shop, &SkinsShopController::CloseSkins);
  AddPressFeedback(panel);
  panel->SetActive(false);

  // The front-end left its characters button hidden and unbound until the shop came.
  ui->_skinsShopNode = panel;
  if (eng::GameObject* skins = frontEnd->FindChild("MenuLayer/Menu/SkinsButton")) {
    ui->_skinsButton = skins;
    skins->SetActive(true);
    if (auto* button = skins->GetComponent<eng::UiButton>()) OnClick(button, shop, &SkinsShopController::OpenSkins);
  } else {
    eng::Log::Warning("Shop: the front-end has no characters button");
  }
}

}  // namespace scenes
