// The settings panel, score sharing (its toast and picture) and the revive popup, and
// the wiring of the front-end's settings and share buttons to them.
// The settings panel covers the whole front-end. The revive popup sits in the front-end
// just below its coins panel, so the coins panel it may open comes up on top of it.
// Nothing opens the revive popup yet: activating "RevivePopup" does.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/ReviveController.h"
#include "game/menus/PlayerNameField.h"
#include "game/menus/ScoreShareController.h"
#include "game/menus/SettingsPanelController.h"
#include "game/menus/StartUIController.h"
#include "game/menus/ToastMessage.h"
#include "game/presentation/NodeScaleOpenScript.h"
#include "scenes/FrontEndUi.h"
#include "scenes/GameSceneParts.h"
#include "services/RgbImage.h"

namespace scenes {

namespace {

using namespace scenes::ui;

// The panel with all five switches; without haptics the front-end cuts both heights by
// StartUIController::kSwitchRowCut.
constexpr eng::Vec2 kSettingsBgSize{900, 1249};
constexpr eng::Vec2 kSwitchesSize{700, 1047};
constexpr float kSwitchesTop = -170;  // below the title, from the panel's top
constexpr float kSwitchRowStep = 190;  // leaves the links at the bottom clear of the last row
constexpr eng::Vec2 kSwitchRowSize{700, 160};

constexpr int kSharePictureSize = 256;
constexpr int kShareJpegQuality = 90;

struct SwitchRow {
  const char* name;
  const char* caption;
  const char* operation;
};
constexpr SwitchRow kSwitchRows[] = {
    {"SoundSwitch", "SOUND", "SoundPressed"},
    {"MusicSwitch", "MUSIC", "MusicPressed"},
    {"NotificationsSwitch", "REMINDERS", "NotifPressed"},
    {"GhostsSwitch", "GHOSTS", "GhostsPressed"},
    {"HapticsSwitch", "VIBRATION", "TapticPressed"},  // last: the row a device without haptics loses
};

// A row anchored to the top of the switch container: its icon, its name, ON or OFF.
eng::UiImage* BuildSwitch(eng::Scene& scene, eng::GameObject* container, int row, const SwitchRow& entry,
                          SettingsPanelController* settings) {
  eng::Vec2 top{0.5f, 1};
  eng::UiButton* button = Button(scene, entry.name, container, {0, -kSwitchRowStep * float(row) - kSwitchRowSize.y / 2},
                                 kSwitchRowSize, "ui_switch_row", top);
  eng::GameObject* obj = &button->gameObject();
  eng::UiImage* icon = Image(Rect(scene, std::string(entry.name) + "Icon", obj, {-250, 0}, {140, 140}), "",
                             eng::Color::White(), false);
  Label(scene, std::string(entry.name) + "Text", obj, {5, 0}, {330, 120}, entry.caption, 54,
        eng::UiAlignment::MiddleLeft);
  settings->switchStates[row] = Label(scene, std::string(entry.name) + "State", obj, {272, 0}, {116, 110}, "ON", 50,
                                      eng::UiAlignment::MiddleRight);
  settings->switchRows[row] = obj->GetComponent<eng::UiImage>();
  Bind(button, settings, entry.operation);
  return icon;
}

// A text link at the bottom of the panel.
void BuildLink(eng::Scene& scene, eng::GameObject* bg, const char* name, float x, const char* caption,
               SettingsPanelController* settings, const char* operation) {
  eng::UiButton* link = Button(scene, name, bg, {x, 92}, {380, 90}, "white", {0.5f, 0});  // clear of the rim
  link->gameObject().GetComponent<eng::UiImage>()->SetColor({1, 1, 1, 0});  // the text is the control
  Label(scene, std::string(name) + "Text", &link->gameObject(), {0, 0}, {380, 90},
        std::string("<u>") + caption + "</u>", 40);
  Bind(link, settings, operation);
}

// Under the panel, following its foot when the panel shrinks: the name the boards show.
void BuildPlayerName(eng::Scene& scene, eng::GameObject* bg) {
  eng::UiButton* row = Button(scene, "PlayerNameButton", bg, {0, -105}, {820, 150}, "ui_switch_row", {0.5f, 0});
  eng::GameObject* obj = &row->gameObject();
  auto* field = obj->AddComponent<PlayerNameField>();
  field->_rowImage = obj->GetComponent<eng::UiImage>();
  Label(scene, "PlayerNameLabel", obj, {-300, 12}, {160, 80}, "NAME", 42, eng::UiAlignment::MiddleLeft)
      ->SetColor(eng::Color::Hex(0xBFD9F5));
  field->_valueText = Label(scene, "PlayerNameText", obj, {70, 12}, {580, 90}, "", 56, eng::UiAlignment::MiddleLeft);
  field->_valueText->SetRichText(false);
  field->_valueText->wordWrap = false;
  field->_hintText = Label(scene, "PlayerNameHint", obj, {0, -46}, {760, 44}, "", 30);
  Bind(row, field, "PlayerNamePressed");
}

void BuildSettingsPanel(eng::Scene& scene, GameSceneParts& parts, SettingsPanelController* settings) {
  StartUIController* ui = parts.frontEnd;
  eng::GameObject* panel = Stretch(scene, "SettingsPanel", parts.uiCanvas);
  Image(Stretch(scene, "SettingsPanelBackground", panel), "ui_dim", {0, 0, 0, 0.7f});
  eng::GameObject* bg = Rect(scene, "SettingsBG", panel, {0, 0}, kSettingsBgSize);
  Image(bg, "ui_panel");
  bg->AddComponent<NodeScaleOpenScript>();
  Heading(scene, "SettingsTitle", bg, {0, -90}, {700, 110}, "SETTINGS", 72)
      ->gameObject()
      .GetComponent<eng::RectTransform>()
      ->SetAnchors({0.5f, 1}, {0.5f, 1});
  eng::UiButton* close = Button(scene, "SettingsCloseButton", bg, {-70, -70}, {120, 120}, "ui_close", {1, 1});
  Bind(close, settings, "CloseSettings");

  // Pinned by its top edge, so a shorter container loses its last row only.
  eng::GameObject* switches = Rect(scene, "SettingsSwitches", bg, {0, kSwitchesTop}, kSwitchesSize, {0.5f, 1});
  auto* switchesRect = switches->GetComponent<eng::RectTransform>();
  switchesRect->SetPivot({0.5f, 1});
  switchesRect->SetAnchoredPosition({0, kSwitchesTop});
  eng::Ref<eng::UiImage>* icons[] = {&settings->soundIcon, &settings->musicIcon, &settings->notifIcon,
                                     &settings->ghostsIcon, &settings->tapticIcon};
  static_assert(std::size(kSwitchRows) == SettingsPanelController::kSwitches);
  for (int row = 0; row < SettingsPanelController::kSwitches; ++row)
    *icons[row] = BuildSwitch(scene, switches, row, kSwitchRows[row], settings);

  BuildLink(scene, bg, "PrivacyButton", -200, "Privacy Policy", settings, "PrivacyPressed");
  BuildLink(scene, bg, "TermsButton", 200, "Terms of Use", settings, "TermsPressed");
  BuildPlayerName(scene, bg);

  settings->_uiController = ui;
  settings->_mainGameManager = parts.gameManager;
  settings->_settingsPopupNode = panel;
  settings->settingsIcons = {"ui_sound_on",  "ui_sound_off", "ui_music_on",   "ui_music_off",
                             "ui_notif_on",  "ui_notif_off", "ui_haptics_on", "ui_haptics_off",
                             "ui_ghosts_on", "ui_ghosts_off"};
  AddPressFeedback(panel);
  panel->SetActive(false);

  // The front-end owns these: it opens nothing here, but hides the haptics row and
  // shrinks the panel on its first frame, and closes the panel with its other windows.
  ui->_settingsPopupNode = panel;
  ui->_tapticButton = switches->FindChild("HapticsSwitch");
  ui->_settingsBG = bg->GetComponent<eng::RectTransform>();
  ui->_settingsButContainer = switchesRect;
}

// The picture a shared score carries: deep water fading up to the surface, and a coin.
svc::RgbImage SharePicture() {
  const int n = kSharePictureSize;
  const float deep[3] = {12, 52, 92}, surface[3] = {38, 170, 196}, coin[3] = {250, 200, 40}, rim[3] = {196, 130, 20};
  svc::RgbImage image;
  image.width = image.height = n;
  image.rgb.resize(size_t(n) * size_t(n) * 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float t = float(y) / float(n - 1);
      float r = std::sqrt(float((x - n / 2) * (x - n / 2) + (y - n / 2) * (y - n / 2))) / float(n);
      uint8_t* p = &image.rgb[(size_t(y) * size_t(n) + size_t(x)) * 3];
      for (int c = 0; c < 3; ++c) {
        float v = surface[c] + (deep[c] - surface[c]) * t;
        if (r < 0.22f) v = coin[c];
        else if (r < 0.26f) v = rim[c];
        p[c] = uint8_t(v);
      }
    }
  return image;
}

ToastMessage* BuildToast(eng::Scene& scene, GameSceneParts& parts) {
  // High on the screen, where it covers neither REPLAY nor a button.
  eng::GameObject* toast = Rect(scene, "ShareToast", parts.uiCanvas, {0, 700}, {760, 110});
  auto* component = toast->AddComponent<ToastMessage>();
  component->_background = Image(toast, "ui_toast", eng::Color::White(), false);  // the art is the dark pill
  component->_text = Heading(scene, "ShareToastText", toast, {0, 0}, {720, 100}, "", 48);
  toast->AddComponent<NodeScaleOpenScript>()->openScale = eng::Vec3::One() * 0.7f;  // pops in like the panels
  component->holdTime = 1.2f;
  component->fadeTime = 0.5f;
  toast->SetActive(false);
  return component;
}

void WireShare(eng::Scene& scene, GameSceneParts& parts, ScoreShareController* share) {
  StartUIController* ui = parts.frontEnd;
  share->_mainGameManager = parts.gameManager;
  share->_imageToShare = SharePicture();
  share->jpegQuality = kShareJpegQuality;
  share->_endGameNode = ui->_endGameNode;
  share->_toast = BuildToast(scene, parts);
  share->copiedText = "Copied to clipboard";
  if (eng::GameObject* button = ui->gameObject().FindChild("MenuLayer/Menu/ShareButton")) {
    share->_shareButton = button;
    eng::UiButton* b = button->GetComponent<eng::UiButton>();
    Bind(b, ui, "PlayBtnSound");
    Bind(b, share, "ShareButtonPressed");
  }
}

void WireSettingsButton(GameSceneParts& parts, SettingsPanelController* settings) {
  StartUIController* ui = parts.frontEnd;
  eng::GameObject* button = ui->gameObject().FindChild("MenuLayer/Menu/SettingsButton");
  if (!button) return;
  button->SetActive(true);  // the front-end hides it again on the very first start screen
  ui->_settingsButton = button;
  Bind(button->GetComponent<eng::UiButton>(), settings, "OpenSettings");
}

void BuildRevivePopup(eng::Scene& scene, GameSceneParts& parts) {
  StartUIController* ui = parts.frontEnd;
  eng::GameObject* root = &ui->gameObject();
  eng::GameObject* popup = Stretch(scene, "RevivePopup", root);
  if (eng::GameObject* coins = ui->_coinsPanelNode.Get())
    popup->transform().SetSiblingIndex(coins->transform().GetSiblingIndex());
  auto* revive = popup->AddComponent<ReviveController>();
  revive->_uiController = ui;

  Image(Stretch(scene, "ReviveBackground", popup), "ui_dim", {0, 0, 0, 0.7f});
  eng::GameObject* body = Stretch(scene, "ReviveBody", popup);
  body->AddComponent<NodeScaleOpenScript>();
  Image(Rect(scene, "ReviveFrame", body, {0, 0}, {900, 1100}), "ui_panel");
  Heading(scene, "ReviveTitle", body, {0, 440}, {800, 110}, "CONTINUE?", 80);
  Image(Rect(scene, "ReviveCircleBack", body, {0, 150}, {380, 380}), "ui_circle", {1, 1, 1, 0.25f}, false);
  eng::UiImage* circle = Image(Rect(scene, "ReviveCircle", body, {0, 150}, {380, 380}), "ui_circle",
                               eng::Color::White(), false);
  circle->type = eng::UiImage::Type::Filled;
  circle->fillMethod = eng::UiImage::FillMethod::Radial360;
  circle->fillOrigin = 2;  // drains from the top
  revive->_circleImage = circle;

  eng::UiButton* coins = Button(scene, "ReviveCoinsButton", body, {-200, -200}, {360, 160}, "ui_button_green");
  Image(Rect(scene, "ReviveCoinsIcon", &coins->gameObject(), {-110, 0}, {90, 90}), "ui_coin", eng::Color::White(),
        false);
  revive->_coinsText = Label(scene, "ReviveCoinsText", &coins->gameObject(), {50, 0}, {220, 120}, "0", 64);
  Bind(coins, revive, "ContinueCoinsPressed");

  eng::UiButton* video = Button(scene, "ReviveVideoButton", body, {200, -200}, {360, 160}, "ui_button_green");
  Image(Rect(scene, "ReviveVideoIcon", &video->gameObject(), {0, 0}, {110, 110}), "ui_video", eng::Color::White(),
        false);
  Bind(video, revive, "ContinueVideoPressed");

  eng::UiButton* noThanks = Button(scene, "ReviveNoThanksButton", body, {0, -420}, {500, 110}, "white");
  noThanks->gameObject().GetComponent<eng::UiImage>()->SetColor({1, 1, 1, 0});  // only its caption shows
  eng::UiText* caption = Label(scene, "ReviveNoThanksText", &noThanks->gameObject(), {0, 0}, {500, 110},
                               "NO, THANKS", 52);
  revive->_noThanxButton = noThanks;
  revive->_noThanxText = &caption->gameObject();
  Bind(noThanks, revive, "NoThanxPressed");
  AddPressFeedback(popup);
  popup->SetActive(false);
}

}  // namespace

void BuildSettingsAndSharing(eng::Scene& scene, GameSceneParts& parts) {
  if (!parts.frontEnd || !parts.uiCanvas) return;
  eng::GameObject* holder = Stretch(scene, "SettingsAndSharing", parts.uiCanvas);
  auto* settings = holder->AddComponent<SettingsPanelController>();
  auto* share = holder->AddComponent<ScoreShareController>();
  BuildRevivePopup(scene, parts);
  BuildSettingsPanel(scene, parts, settings);
  WireSettingsButton(parts, settings);
  WireShare(scene, parts, share);
}

}  // namespace scenes
