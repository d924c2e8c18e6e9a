/*
 * Builds the whole shell screen in code: services, pause loop, game host and an interface layer
 * holding the corner buttons and the cards. Small helpers place controls by anchors and offsets,
 * one builder makes each layer or card, and build() calls them in drawing order, as later siblings
 * lie on top. Node names are a contract with AppShell, which looks its children up by name at
 * start, so a renamed node is no longer found. Texts, tabs and values that depend on the
 * configuration or the game are left empty here. The scene registry receives build() as a factory,
 * along with the files to load ahead.
 */
#include "app/scripts/app_shell_scene.h"

#include "addons/keelwork/services/kw_app_lifecycle.h"
#include "addons/keelwork/services/kw_audio_director.h"
#include "addons/keelwork/services/kw_haptics_component.h"
#include "addons/keelwork/services/kw_platform_bridge.h"
#include "app/scripts/app_boot.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_shell.h"
#include "app/scripts/services/app_release_channel.h"
#include "app/scripts/services/app_version_check.h"
#include "app/scripts/ui/app_choice_picker.h"
#include "app/scripts/ui/app_cover.h"
#include "app/scripts/ui/app_overlay_card.h"
#include "app/scripts/ui/app_settings_row.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/input/layout_size.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox_container.h"

namespace {

// The card body's left and right edges, and the room kept inside it.
constexpr double CARD_MARGIN = AppOverlayCard::DEFAULT_CARD_MARGIN_X;
// Also the default inset of in_card; only the help tabs pass a smaller one.
constexpr double CARD_INSET = 56;
// Corner buttons: 96 tall, their bottoms 40 above the safe area's foot.
constexpr double CORNER_WIDTH = 124;
constexpr double CORNER_HEIGHT = 96;
constexpr double CORNER_MARGIN = 40;
constexpr double MENU_BUTTON_HEIGHT = 116;
constexpr double NAV_BUTTON_HEIGHT = 104;
// Shared by the pause panel and everything on it. The contents are placed from the card area's
// centre, not from the panel, so both must move by the same amount.
constexpr double PAUSE_CARD_OFFSET = 30;

// Anchors (a...) are shares of the parent's size, offsets (o...) are pixels from those anchors,
// both in the order left, top, right, bottom. Example: the wordmark's 0, 0, 1, 0 with 60, 96, -60,
// 512 spans x 60 to 1020 and y 96 to 512 on a 1080 wide parent.
void set_rect(Control* c, double al, double at, double ar, double ab, double ol, double ot, double orr, double ob) {
    c->set_anchor(SIDE_LEFT, al);
    c->set_anchor(SIDE_TOP, at);
    c->set_anchor(SIDE_RIGHT, ar);
    c->set_anchor(SIDE_BOTTOM, ab);
    c->set_offset(SIDE_LEFT, ol);
    c->set_offset(SIDE_TOP, ot);
    c->set_offset(SIDE_RIGHT, orr);
    c->set_offset(SIDE_BOTTOM, ob);
}

// Across the card body, between two heights measured from the card area's vertical centre.
void in_card(Control* c, double top, double bottom, double inset = CARD_INSET) {
    // A negative top or bottom lies above the centre. The right offset is negated because it
    // counts back from the right edge, which keeps both sides equally far in at any width.
    set_rect(c, 0, 0.5, 1, 0.5, CARD_MARGIN + inset, top, -(CARD_MARGIN + inset), bottom);
}

// Centred on the screen's vertical line; the shell sets menu and navigation widths itself.
void centred(Control* c, double top, double height, double width, double anchor_y = 0.5) {
    // With the default anchor_y, top counts from the vertical centre; with 0 it counts from the
    // upper edge, as the title's menu uses it.
    set_rect(c, 0.5, anchor_y, 0.5, anchor_y, -width / 2, top, width / 2, top + height);
}

// A null key gives an empty literal text instead of a translated one, for words that are not fixed
// here. An empty role leaves the label on its default theme role.
Label* add_label(Control* parent, const char* name, const char* key, Name role, TextAlign align = TextAlign::Center) {
    auto* l = parent->make_child<Label>(name, key ? key : "", key ? TextKind::Key : TextKind::Literal);
    if (!role.empty()) l->set_theme_role(role);
    l->set_horizontal_alignment(align);
    l->set_vertical_alignment(VerticalAlign::Center);
    l->set_autowrap(TextWrap::Word);
    return l;
}

// Null keys and empty roles work as in add_label; icon-only buttons rely on the null key.
Button* add_button(Control* parent, const char* name, const char* key, Name role = {}) {
    auto* b = parent->make_child<Button>(name, key ? key : "", key ? TextKind::Key : TextKind::Literal);
    if (!role.empty()) b->set_theme_role(role);
    return b;
}

// The interface layer takes ownership and the returned pointer is only borrowed. Process mode
// Always keeps the card responsive while the tree is paused, which is when the pause card and the
// settings opened from it are used.
AppOverlayCard* add_card(Control* ui, const char* name, double height) {
    auto* card = ui->add(std::make_unique<AppOverlayCard>(name));
    card->set_card_height(height);
    card->set_process_mode(ProcessMode::Always);
    return card;
}

// The scenery is a child of the interface layer and not of the title card, because the pause card
// has to fit between the two. It covers the screen at any aspect by cropping the picture, and lets
// presses through.
void build_title(Control* ui) {
    auto* scenery = ui->make_child<TextureRect>("TitleScenery", Picture::load(AppShellScene::KEY_ART));
    scenery->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    scenery->set_stretch_mode(StretchMode::KeepAspectCovered);
    scenery->set_mouse_filter(MouseFilter::Ignore);
}

void build_title_card(Control* ui) {
    // The title is the whole screen: its scenery lies below the pause card, so a pause raised on
    // the title shows between the wordmark and the menu while every title button stays usable.
    auto* card = add_card(ui, "TitleOverlay", LAYOUT_HEIGHT);
    card->set_card_margin_x(0);
    card->set_dim_dismisses(false);
    // The whole screen: the key art is its ground, never the cards' chart.
    card->set_backdrop_enabled(false);
    // This card lies over the pause card and fills the screen. If its dim or panel took the mouse,
    // presses meant for the pause card below would stop here.
    auto* dim = card->get_node_as<Button>("Dim");
    dim->set_theme_role("ClearDim");
    dim->set_mouse_filter(MouseFilter::Ignore);
    auto* panel = card->get_node_as<Panel>("Panel");
    panel->set_theme_role("ClearPanel");
    panel->set_mouse_filter(MouseFilter::Ignore);

    auto* wordmark = card->make_child<TextureRect>("GameWordmark");
    wordmark->set_stretch_mode(StretchMode::KeepAspectCentered);
    wordmark->set_mouse_filter(MouseFilter::Ignore);
    set_rect(wordmark, 0, 0, 1, 0, 60, 96, -60, 96 + 416);
    // Lies within the wordmark's band (160 to 450 inside 96 to 512), so the name takes the same
    // place as text or as a picture.
    auto* title = add_label(card, "GameTitle", nullptr, "TitleName");
    set_rect(title, 0, 0, 1, 0, 80, 160, -80, 450);
    auto* tagline = add_label(card, "Tagline", nullptr, "Tagline");
    set_rect(tagline, 0, 0, 1, 0, 100, 500, -100, 640);

    auto* play = add_button(card, "PlayButton", "PLAY_BUTTON");
    play->set_icon(Picture::load(AppShellScene::ICON_PLAY));
    play->set_icon_max_width(56);
    play->set_font_size_override(60.0);
    // The menu stands below the band a pause card takes on the title.
    centred(play, 1360, 140, 380, 0);
    // Hidden until there is a title action to offer. The positions are fixed, so its gap stays
    // open: play ends at 1500, this button spans 1528 to 1644 and settings starts at 1672, with 28
    // between neighbours.
    auto* action = add_button(card, "TitleActionButton", nullptr, "SecondaryButton");
    centred(action, 1528, MENU_BUTTON_HEIGHT, 380, 0);
    action->hide();
    auto* settings = add_button(card, "SettingsButton", "SETTINGS_BUTTON", "SecondaryButton");
    centred(settings, 1672, MENU_BUTTON_HEIGHT, 380, 0);

    // The update notice: a dim that blocks the menu, and a card in the vertical middle.
    auto* update_dim = card->make_child<Panel>("UpdateDim");
    update_dim->set_theme_role("DimPanel");
    update_dim->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    AppCover::frost(*update_dim);
    auto* update = card->make_child<PanelContainer>("UpdateCard");
    update->set_theme_role("UpdatePanel");
    set_rect(update, 0, 0.5, 1, 0.5, 110, -230, -110, 230);
    auto* column = update->make_child<VBoxContainer>("Column");
    column->set_separation(28);
    column->set_alignment(BoxAlignment::Center);
    auto* label = add_label(column, "UpdateLabel", nullptr, "PanelTitle");
    label->set_font_size_override(48.0);
    add_button(column, "DownloadButton", "UPDATE_DOWNLOAD");
    add_button(column, "LaterButton", "UPDATE_LATER", "SecondaryButton");
}

void build_pause_card(Control* ui) {
    // Between the title's wordmark and its menu, so a pause raised on the title hides neither.
    auto* card = add_card(ui, "PauseOverlay", 660);
    // The 660 tall panel then spans 660 to 1320 on a 1920 tall screen (960 + 30, plus and minus
    // 330). That clears the tagline, which ends at 640, and the play button, which starts at 1360.
    card->set_card_offset_y(PAUSE_CARD_OFFSET);
    auto* title = add_label(card, "PauseTitle", "PAUSE_TITLE", "PanelTitle");
    in_card(title, PAUSE_CARD_OFFSET - 298, PAUSE_CARD_OFFSET - 208);
    auto* hint = add_label(card, "PauseHint", "PAUSE_HINT_STOPPED", "HintLabel");
    in_card(hint, PAUSE_CARD_OFFSET - 204, PAUSE_CARD_OFFSET - 134);
    auto* resume = add_button(card, "ResumeButton", "PAUSE_RESUME");
    // The three buttons stand 144 apart: 116 of height and a gap of 28. The last one ends at 322
    // below the centre, inside the panel's lower edge at 360.
    centred(resume, PAUSE_CARD_OFFSET - 112, MENU_BUTTON_HEIGHT, 380);
    auto* settings = add_button(card, "SettingsButton", "SETTINGS_BUTTON", "SecondaryButton");
    centred(settings, PAUSE_CARD_OFFSET + 32, MENU_BUTTON_HEIGHT, 380);
    auto* quit = add_button(card, "QuitButton", "PAUSE_QUIT", "SecondaryButton");
    centred(quit, PAUSE_CARD_OFFSET + 176, MENU_BUTTON_HEIGHT, 380);
}

// Unlike the settings and licences cards, this one has no Done button and keeps the card's default
// handling of presses on the dim.
void build_help_card(Control* ui) {
    auto* card = add_card(ui, "HelpOverlay", 1360);
    auto* title = add_label(card, "HelpTitle", nullptr, "PanelTitle");
    in_card(title, -640, -540);
    // Starts empty, since the tabs are made anew when the help is rendered. The smaller inset
    // gives the row 16 more pixels on each side than the text below it.
    auto* tabs = card->make_child<HBoxContainer>("HelpTabs");
    tabs->set_separation(16);
    in_card(tabs, -516, -416, 40);
    auto* text = add_label(card, "HelpText", nullptr, {}, TextAlign::Left);
    text->set_vertical_alignment(VerticalAlign::Top);
    in_card(text, -380, 500);
    auto* hint = add_label(card, "CloseHint", "HELP_CLOSE_HINT", "HintLabel");
    in_card(hint, 530, 630);
}

// A null label key leaves the label for the shell to write. The control width is fixed per kind of
// row, so controls of one kind line up down the card.
AppSettingsRow* add_row(Control* rows, const char* name, const char* label_key, double control_width) {
    auto* row = rows->add(std::make_unique<AppSettingsRow>(name));
    row->set_control_width(control_width);
    row->set_row_height(100);
    row->set_separation(24);
    if (label_key) row->get_label()->set_text_key(label_key);
    return row;
}

// The label gets no key because the shell writes it together with the current level. The slider
// works on shares from 0 to 1 in steps of 0.05, which makes 21 positions. The row takes ownership
// of the slider.
void add_level_row(Control* rows, const char* name, const char* slider_name) {
    auto* row = add_row(rows, name, nullptr, 400);
    auto slider = std::make_unique<Slider>(slider_name);
    slider->set_range(0, 1);
    slider->set_step(0.05);
    row->adopt(std::move(slider));
}

// The button starts without text: it shows the setting's current value, which is not known while
// the screen is built.
void add_value_row(Control* rows, const char* name, const char* label_key, const char* button_name, Name role) {
    auto* row = add_row(rows, name, label_key, 340);
    auto button = std::make_unique<Button>(button_name);
    button->set_theme_role(role);
    row->adopt(std::move(button));
}

void build_settings_card(Control* ui) {
    auto* card = add_card(ui, "SettingsOverlay", 1500);
    // A press beside the card must not close it, so leaving goes through Done or the back
    // handling.
    card->set_dim_dismisses(false);
    auto* heading = add_label(card, "Heading", "SETTINGS_TITLE", "PanelTitle");
    in_card(heading, -700, -600);
    auto* rows = card->make_child<VBoxContainer>("Rows");
    rows->set_separation(18);
    // The area is 900 tall. All seven rows need 7 * 100 + 6 * 18 = 808, so the game row still fits
    // when it is shown; another row of this size would need 926 and run over.
    in_card(rows, -570, 330);
    add_level_row(rows, "MusicRow", "MusicSlider");
    add_level_row(rows, "PauseMusicRow", "PauseMusicSlider");
    add_level_row(rows, "SfxRow", "SfxSlider");
    add_value_row(rows, "VibrationRow", "SETTINGS_VIBRATION", "VibrationToggle", "FormValueButton");
    add_value_row(rows, "MotionRow", "SETTINGS_REDUCED_MOTION", "MotionToggle", "FormValueButton");
    add_value_row(rows, "LanguageRow", "SETTINGS_LANGUAGE", "LanguageButton", "FormValueButton");
    add_value_row(rows, "GameRow", nullptr, "GameActionButton", "FormValueButton");
    // Stays hidden until a game sets a settings action. A hidden child takes no room in the
    // column, so the other rows leave no gap.
    rows->get_node_as<Control>("GameRow")->hide();
    auto* licenses = add_button(card, "LicensesButton", "SETTINGS_LICENSES", "SecondaryButton");
    centred(licenses, 420, 96, 420);
    auto* done = add_button(card, "DoneButton", "COMMON_DONE", "NavigationButton");
    done->set_icon(Picture::load(AppShellScene::ICON_BACK));
    done->set_icon_max_width(52);
    centred(done, 560, NAV_BUTTON_HEIGHT, 300);
}

void build_credits_card(Control* ui) {
    auto* card = add_card(ui, "CreditsOverlay", 1640);
    card->set_dim_dismisses(false);
    auto* heading = add_label(card, "Heading", "CREDITS_TITLE", "PanelTitle");
    in_card(heading, -770, -670);
    auto* scroll = card->make_child<ScrollContainer>("Scroll");
    in_card(scroll, -640, 580);
    auto* body = scroll->make_child<Label>("CreditsBody");
    body->set_theme_role("HintLabel");
    body->set_font_size_override(28.0);
    // Breaks inside a word too when the word alone is wider than the line, as long unbroken
    // strings in licence texts can be.
    body->set_autowrap(TextWrap::WordChar);
    // Wrapping follows the label's own width, so the label has to fill the scroll area's width.
    body->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* done = add_button(card, "DoneButton", "COMMON_DONE", "NavigationButton");
    done->set_icon(Picture::load(AppShellScene::ICON_BACK));
    done->set_icon_max_width(52);
    centred(done, 640, NAV_BUTTON_HEIGHT, 300);
}

// Both corner buttons hang on Safe, so insetting that one control for the screen's safe area moves
// them together. They are anchored to its lower corners: without insets, at 1080 x 1920, settings
// spans x 40 to 164, help x 916 to 1040, and both y 1784 to 1880.
void build_safe_layer(Control* ui) {
    auto* safe = ui->make_child<Control>("Safe");
    safe->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    safe->set_mouse_filter(MouseFilter::Ignore);
    auto* settings = add_button(safe, "SettingsButton", nullptr, "IconButton");
    settings->set_icon(Picture::load(AppShellScene::ICON_GEAR));
    settings->set_icon_max_width(72);
    set_rect(settings, 0, 1, 0, 1, CORNER_MARGIN, -CORNER_MARGIN - CORNER_HEIGHT, CORNER_MARGIN + CORNER_WIDTH,
             -CORNER_MARGIN);
    auto* help = add_button(safe, "HelpButton", nullptr, "IconButton");
    help->set_icon(Picture::load(AppShellScene::ICON_HELP));
    help->set_icon_max_width(72);
    set_rect(help, 1, 1, 1, 1, -CORNER_MARGIN - CORNER_WIDTH, -CORNER_MARGIN - CORNER_HEIGHT, -CORNER_MARGIN,
             -CORNER_MARGIN);
}

}  // namespace

// Returns the shell unattached and owned by the caller. AppShell starts its work when it enters
// the tree, so the configuration and all children have to be in place by then.
std::unique_ptr<AppShell> AppShellScene::build() {
    auto shell = std::make_unique<AppShell>("AppShell");
    shell->set_config(AppBoot::app_config());

    // What shows where no game draws.
    auto* ground = shell->make_child<ColorRect>("Ground", Color(0.05, 0.19, 0.28, 1));
    ground->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    ground->set_mouse_filter(MouseFilter::Ignore);

    shell->make_child<KWAudioDirector>("AudioDirector");
    auto* pause_music = shell->make_child<AudioStreamPlayer>("PauseMusic");
    pause_music->set_bus("Music");
    // Lets the loop sound only while the tree is paused; in the default mode the pause would
    // silence it as well.
    pause_music->set_process_mode(ProcessMode::WhenPaused);
    pause_music->set_stream(ResourceLoader::instance().load_sound(PAUSE_LOOP));
    shell->make_child<KWHapticsComponent>("Haptics");
    shell->make_child<KWAppLifecycle>("AppLifecycle");
    shell->make_child<KWPlatformBridge>("PlatformBridge");
    auto* check = shell->make_child<AppVersionCheck>("VersionCheck");
    check->set_channel(AppBoot::release_channel());

    // Added before the interface layer, so a mounted game draws below the corner buttons and
    // cards.
    auto* host = shell->make_child<Control>("GameHost");
    host->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    host->set_mouse_filter(MouseFilter::Ignore);

    auto* ui = shell->make_child<Control>("UI");
    ui->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // This layer covers the game host completely; if it took the mouse itself, no press would
    // reach the game.
    ui->set_mouse_filter(MouseFilter::Ignore);
    // Drawing order, bottom first: the corner layer, the title's scenery, the pause card, the
    // title card, help, settings, licences and the choice picker.
    build_safe_layer(ui);
    build_title(ui);
    build_pause_card(ui);
    build_title_card(ui);
    build_help_card(ui);
    build_settings_card(ui);
    build_credits_card(ui);
    // Last, so that it opens above the settings card, from which the language and game choices are
    // made.
    auto* picker = ui->add(AppChoicePicker::build("ChoicePicker"));
    picker->set_process_mode(ProcessMode::Always);
    return shell;
}

// Lists each file the builders above load. A picture added to a builder belongs here too, or it is
// loaded only while the screen is being built.
std::vector<std::string> AppShellScene::preloads() {
    return {ICON_GEAR, ICON_HELP, ICON_BACK, ICON_PLAY, KEY_ART, PAUSE_LOOP};
}

void AppShellScene::register_scenes() {
    SceneRegistry& registry = SceneRegistry::instance();
    // The factory runs for each instantiation, so each one yields a fresh shell. The lambda
    // converts the result to the Node pointer that the registry works with.
    registry.register_scene(AppShell::SCENE_PATH, [] { return std::unique_ptr<Node>(build()); }, preloads());
    AppChoicePicker::register_scene();
    AppSettingsRow::register_scene();
}
