/*
 * Builds the scoreboard window from a layout, sends the operator's clicks, keys and wheel steps on
 * to the engine, and paints the engine's state back onto the controls. The constructor loads the
 * pictures, Build makes the controls and registers them by name, and Connect wires them, in that
 * order because each step uses what the one before it made. Clicks mostly call engine functions;
 * the Show methods then copy the bout, the clock and the lamps to the labels and shapes when
 * called. One board at a time is current, held in gCurrent.
 */
#include "board/scoreboard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QUdpSocket>
#include <QWheelEvent>

#include "board/board_pictures.h"
#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/strip_announcement.h"
#include "board/window_focus.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/clock_steps.h"
#include "engine/non_combativity.h"
#include "engine/priority_draw.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "engine/touch_decision.h"

namespace kaq::board {
namespace {

Scoreboard* gCurrent = nullptr;

const char* const kArial = "Arial";
const char* const kCourier = "Courier New";
const char* const kTimes = "Times New Roman";

// Turns layout units into whole pixels, 15 to a pixel, cutting off the remainder: 3000 gives 200,
// 44 gives 2, and anything from 0 to 14 gives 0.
int Twips(int v) {
    return v / 15;
}

}  // namespace

Scoreboard* CurrentBoard() {
    return gCurrent;
}
// Null is allowed and only clears the current board. For a real board the up-next height is taken
// over in layout units, not in pixels; if the layout has no fraUpNext, the earlier height stays.
void SetCurrentBoard(Scoreboard* board) {
    gCurrent = board;
    // The height the up-next panel grows to is the one the layout stores.
    if (board)
        if (const ControlGeom* g = board->Layout().Find("fraUpNext")) UpNext().UpNextFrameHeight = g->Height;
}

// Returns null when no layout is found for the name, so the caller must check. The new board isn't
// current until SetCurrentBoard is called with it.
Scoreboard* CreateScoreboard(const QString& layoutName, QWidget* parent) {
    const LayoutSpec* spec = FindLayout(layoutName);
    if (!spec) return nullptr;
    return new Scoreboard(*spec, parent);
}

// The order matters: the weapon and speaker pictures are loaded before Build, which puts them on
// buttons and images, and Connect follows Build because it needs the controls made there.
Scoreboard::Scoreboard(const LayoutSpec& layout, QWidget* parent) : QWidget(parent), layout_(layout) {
    setObjectName(layout.Name);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips(layout.ClientWidth), Twips(layout.ClientHeight));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFocusPolicy(Qt::ClickFocus);
    blank_ = board::BlankPicture(64);
    // The board:: prefix is needed, since the member WeaponPicture hides the free function of that
    // name inside this class.
    weapons_[0] = board::WeaponPicture(Weapon::Foil, layout.WeaponPicture);
    weapons_[1] = board::WeaponPicture(Weapon::Epee, layout.WeaponPicture);
    weapons_[2] = board::WeaponPicture(Weapon::Sabre, layout.SabrePicture);
    speaker_ = SpeakerPicture(false);
    speakerMuted_ = SpeakerPicture(true);
    Build();
    Connect();
    installEventFilter(this);
    // Without PreviewKeys only the window itself, and cmdNothing_ through Connect, send their
    // events to eventFilter. With it the child widgets at every depth do too, so this has to
    // follow Build; a widget made later wouldn't be covered.
    if (layout_.PreviewKeys) {
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    }
}

// Clears the pointer only if it still names this board, so destroying an old board after a new one
// became current leaves the new one in place.
Scoreboard::~Scoreboard() {
    if (gCurrent == this) gCurrent = nullptr;
}

// The object name lets findChild reach the control, and the entry in controls_ uses the same name
// as its key.
void Scoreboard::Register(QObject* control, const QString& name) {
    control->setObjectName(name);
    controls_.insert(name, control);
}

// The parent is set first, because the geometry is relative to it; it also owns the widget from
// then on. A name the layout doesn't hold leaves the widget at its default place and size.
void Scoreboard::Place(QWidget* widget, const QString& name, QWidget* parent) {
    widget->setParent(parent);
    Register(widget, name);
    if (const ControlGeom* g = layout_.Find(name))
        widget->setGeometry(Twips(g->Left), Twips(g->Top), std::max(1, Twips(g->Width)), std::max(1, Twips(g->Height)));
}

// Takes the size from the control's own layout entry, so the name passed must be the one the
// control is placed under. A missing entry, or a size of 0 or less, falls back to 8.25.
QFont Scoreboard::FontFor(const char* family, const QString& name, bool bold, bool italic) const {
    QFont font(family);
    const ControlGeom* g = layout_.Find(name);
    font.setPixelSize(FontPixels(g && g->Font > 0 ? g->Font : 8.25));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// This getter and the ones below return null when the control under that name is of another class,
// since qobject_cast then yields null instead of a wrong pointer.
BoardLabel* Scoreboard::Label(const QString& n) const {
    return qobject_cast<BoardLabel*>(Control(n));
}
ShapeWidget* Scoreboard::Shape(const QString& n) const {
    return qobject_cast<ShapeWidget*>(Control(n));
}
ImageWidget* Scoreboard::Image(const QString& n) const {
    return qobject_cast<ImageWidget*>(Control(n));
}
BoardButton* Scoreboard::Button(const QString& n) const {
    return qobject_cast<BoardButton*>(Control(n));
}
BoardFrame* Scoreboard::Frame(const QString& n) const {
    return qobject_cast<BoardFrame*>(Control(n));
}
BoardOption* Scoreboard::Option(const QString& n) const {
    return qobject_cast<BoardOption*>(Control(n));
}
BoardSlider* Scoreboard::Slider(const QString& n) const {
    return qobject_cast<BoardSlider*>(Control(n));
}
QTimer* Scoreboard::Timer(const QString& n) const {
    return qobject_cast<QTimer*>(Control(n));
}

ShapeWidget* Scoreboard::AddShape(const QString& name, ShapeWidget::Kind kind, unsigned border, int width, bool filled,
                                  unsigned fill, QWidget* parent) {
    auto* s = new ShapeWidget(kind);
    Place(s, name, parent);
    s->SetBorderColour(border);
    s->SetBorderWidth(width);
    s->SetFilled(filled);
    s->SetFillColour(fill);
    return s;
}

// Labels made here are bold without exception, as FontFor is given true; only the italic is left
// to the caller.
BoardLabel* Scoreboard::AddLabel(const QString& name, const QString& text, const char* family, unsigned fore,
                                 unsigned back, bool transparent, Qt::Alignment align, QWidget* parent, bool italic) {
    auto* l = new BoardLabel;
    Place(l, name, parent);
    l->setText(text);
    l->setFont(FontFor(family, name, true, italic));
    l->SetForeColour(fore);
    l->SetBackColour(back);
    l->SetTransparent(transparent);
    l->setAlignment(align);
    return l;
}

ImageWidget* Scoreboard::AddImage(const QString& name, const QPixmap& picture, QWidget* parent) {
    auto* i = new ImageWidget;
    Place(i, name, parent);
    i->SetPicture(picture);
    return i;
}

// The interval is set before the start, so a timer that is on runs at its own rate from its first
// tick. A timer is registered by name like a widget but has no geometry, so it bypasses Place.
QTimer* Scoreboard::AddTimer(const QString& name, int interval, bool on, QObject* parent) {
    auto* t = new QTimer(parent);
    Register(t, name);
    t->setInterval(interval);
    if (on) t->start();
    return t;
}

// The controls are made band by band: the order of making is the order they stack in.
void Scoreboard::Build() {
    BuildLampBand();
    BuildFencerBand();
    BuildScoresAndClock();
    BuildPCardsAndPriority();
    BuildUpNextPanel();
    BuildCommandBand();
    BuildFormatFrames();
    BuildSelectorAndWeapon();
    BuildPictureButtons();
    BuildSoundFrame();
    // Has to come after BuildUpNextPanel, because two of the timers take fraUpNext_ as their
    // parent.
    BuildTimers();

    // The board's text controls lie over its pictures and shapes.
    for (BoardLabel* l : {left_.Name, right_.Name, left_.Country, right_.Country, lblScoringDisarmed_}) l->raise();
}

// The valid-touch lamps follow "Target Lights" of the defaults screen.
QPixmap Scoreboard::TouchLamp(Side side, bool lit) {
    // The setting is read at each call, so a change to it shows at the next ShowLamps without
    // rebuilding the board.
    return TargetLampPicture(side, lit, !engine::TimeDefaults().NoTriangles);
}

void Scoreboard::BuildLampBand() {
    left_.Lamp = AddImage("imgTouchLeft", TouchLamp(Side::Left, false), this);
    right_.Lamp = AddImage("imgTouchRight", TouchLamp(Side::Right, false), this);
    left_.SBC = AddShape("shpLeftSBC", ShapeWidget::Kind::Rectangle, kBlack, 1, true, 0x404040, this);
    right_.SBC = AddShape("shpRightSBC", ShapeWidget::Kind::Rectangle, kBlack, 1, true, 0x404040, this);
    // Border and fill start in the same colour, so these shapes show no outline; ShowLamps keeps
    // the two equal.
    left_.Blocking = AddShape("shpLeft_Blocking", ShapeWidget::Kind::Rectangle, 0x004040, 1, true, 0x004040, this);
    right_.Blocking = AddShape("shpRight_Blocking", ShapeWidget::Kind::Rectangle, 0x004040, 1, true, 0x004040, this);
    auto name = [this](const char* control) {
        BoardLabel* l = AddLabel(control, "", kArial, layout_.NameColour, kBlack, true, Qt::AlignCenter, this);
        l->SetShrinkToFit(true);
        return l;
    };
    left_.Name = name("lblLeftName");
    right_.Name = name("lblRightName");
    left_.Country = name("lblLeftCountry");
    right_.Country = name("lblRightCountry");
}

void Scoreboard::BuildFencerBand() {
    left_.Photo = AddImage("imgLeftFencer", PlaceholderPhoto(), this);
    right_.Photo = AddImage("imgRightFencer", PlaceholderPhoto(), this);
    left_.Flag = AddImage("imgLeftFlag", board::BlankPicture(48), this);
    right_.Flag = AddImage("imgRightFlag", board::BlankPicture(48), this);
    // The numbers run against the sides: Shape2 frames the left flag and Shape1 the right one. The
    // layout is searched by these names, so swapping them would swap the two places.
    left_.FlagFrame = AddShape("Shape2", ShapeWidget::Kind::Rectangle, 0x808080, 1, false, 0, this);
    right_.FlagFrame = AddShape("Shape1", ShapeWidget::Kind::Rectangle, 0x808080, 1, false, 0, this);
    left_.Club = AddImage("imgLeftClub", board::BlankPicture(48), this);
    left_.Club->setVisible(!layout_.ClubsHidden);
    // Layouts without RightClubPicture start the right side with a null pixmap, while the left
    // side starts with a blank picture in every layout.
    right_.Club = AddImage("imgRightClub", layout_.RightClubPicture ? board::BlankPicture(48) : QPixmap(), this);
    right_.Club->setVisible(!layout_.ClubsHidden);
    auto clubName = [this](const char* control) {
        BoardLabel* l = AddLabel(control, "", kArial, kWhite, kBlack, false, Qt::AlignCenter, this);
        l->setWordWrap(true);
        l->SetShrinkToFit(true);
        return l;
    };
    left_.ClubName = clubName("lblLeftClubName");
    right_.ClubName = clubName("lblRightClubName");
    imgLogo_ = AddImage("imgLogo", LogoPicture(), this);
}

void Scoreboard::BuildScoresAndClock() {
    const Qt::Alignment centre = Qt::AlignCenter;
    // The frames first, so the digits draw over them.
    const int cardLine = layout_.Sizes.CardLine;
    left_.Card = AddShape("shpCard_Left", ShapeWidget::Kind::Rectangle, 0x404040, cardLine, false, 0, this);
    right_.Card = AddShape("shpCard_Right", ShapeWidget::Kind::Rectangle, 0x404040, cardLine, false, 0, this);
    shpNonCombat_ = AddShape("shpNonCombat", ShapeWidget::Kind::RoundedRectangle, 0x404040, layout_.Sizes.ClockLine,
                             false, 0, this);
    left_.Bell = AddShape("shpLtBell", ShapeWidget::Kind::Circle, 0x404040, 1, true, 0x404040, this);
    right_.Bell = AddShape("shpRtBell", ShapeWidget::Kind::Circle, 0x404040, 1, true, 0x404040, this);
    left_.Strip = AddShape("shpLtStrip", ShapeWidget::Kind::Square, 0x404040, 1, true, 0x404040, this);
    right_.Strip = AddShape("shpRtStrip", ShapeWidget::Kind::Square, 0x404040, 1, true, 0x404040, this);
    const bool clear = layout_.TransparentDigits;
    left_.Score = AddLabel("lblScore_Left", "0", kCourier, kRed, kBlack, clear, centre, this);
    left_.Score->setToolTip("Left Score");
    right_.Score = AddLabel("lblScore_Right", "0", kCourier, kGreen, kBlack, clear, centre, this);
    right_.Score->setToolTip("Right Score");
    // The match scores start hidden, yet ShowScores writes them together with the bout scores, so
    // they hold its last values whenever they are made visible.
    left_.Match = AddLabel("lblMatchLeft", "0", kCourier, kWhite, kBlack, clear, centre, this);
    left_.Match->hide();
    right_.Match = AddLabel("lblMatchRight", "0", kCourier, kWhite, kBlack, clear, centre, this);
    right_.Match->hide();
    // Minutes are set against the right edge and seconds against the left, so both stay next to
    // the colon whether the minutes have one digit or two.
    lblMins_ = AddLabel("lblMins", "0", kCourier, kWhite, kBlack, clear, Qt::AlignRight | Qt::AlignVCenter, this);
    lblColon_ = AddLabel("lblColon", ":", kCourier, kWhite, kBlack, clear, centre, this);
    lblSecs_ = AddLabel("lblSecs", "00", kCourier, kWhite, kBlack, clear, Qt::AlignLeft | Qt::AlignVCenter, this);
}

void Scoreboard::BuildPCardsAndPriority() {
    const Qt::Alignment centre = Qt::AlignCenter;
    // The P-card indicators of each half, in the order of the cards: yellow, red, red, black.
    const struct {
        const char* rank;
        unsigned fore, back;
    } ranks[] = {{"Y", kBlack, kYellow}, {"R1", kBlack, kRed}, {"R2", kBlack, kRed}, {"B", kWhite, kBlack}};
    // Each half gets a box per rank, named from rank and side: r = 1 on the left gives
    // txtPcardR1Lt. The table above needs at least as many rows as PCards has places, because r
    // indexes both.
    for (auto [half, side] : {std::pair{&left_, "Lt"}, std::pair{&right_, "Rt"}}) {
        for (std::size_t r = 0; r < half->PCards.size(); ++r) {
            auto* box = new BoardTextBox;
            const QString name = QString("txtPcard%1%2").arg(ranks[r].rank, side);
            Place(box, name, this);
            box->setText("P");
            box->setFont(FontFor(kArial, name));
            box->SetForeColour(ranks[r].fore);
            box->SetBackColour(ranks[r].back);
            box->setAlignment(centre);
            box->hide();
            half->PCards[r] = box;
        }
    }
    left_.PLabel = AddLabel("lblPleft", "P", kArial, 0x808080, 0x404040, false, centre, this);
    right_.PLabel = AddLabel("lblPright", "P", kArial, 0x808080, 0x404040, false, centre, this);
    left_.Priority = AddLabel("lblPriority_Left", "Priority", kTimes, 0x404040, kBlack, false, centre, this, true);
    right_.Priority = AddLabel("lblPriority_Right", "Priority", kTimes, 0x404040, kBlack, false, centre, this, true);
    lblScoringDisarmed_ =
        AddLabel("lblScoringDisarmed", "Scoring Disarmed", kCourier, kYellow, kBlack, true, centre, this);
    lblScoringDisarmed_->hide();
}

// The up-next panel and the shot clock lie over the logo.
void Scoreboard::BuildUpNextPanel() {
    // The two labels below are children of this frame and show and hide with it. The shot clock
    // has the board as its parent, so it needs a hide of its own.
    fraUpNext_ = new BoardFrame;
    Place(fraUpNext_, "fraUpNext", this);
    fraUpNext_->setFont(FontFor(kArial, "fraUpNext", false));
    fraUpNext_->SetForeColour(kWhite);
    fraUpNext_->hide();
    lblUporNext_ = AddLabel("lblUporNext", "Next Up:", kArial, kSilver, kBlack, false, Qt::AlignCenter, fraUpNext_);
    lblUpNext_ =
        AddLabel("lblUpNext", "", kCourier, kWhite, kBlack, false, Qt::AlignLeft | Qt::AlignVCenter, fraUpNext_);
    txtShotClock_ = new BoardTextBox;
    Place(txtShotClock_, "txtShotClock", this);
    txtShotClock_->setText("15.00");
    txtShotClock_->setFont(FontFor(kCourier, "txtShotClock"));
    txtShotClock_->SetForeColour(kWhite);
    txtShotClock_->SetBackColour(kBlack);
    txtShotClock_->setAlignment(Qt::AlignCenter);
    txtShotClock_->hide();
}

void Scoreboard::BuildCommandBand() {
    // The highlights are made in a loop of their own, ahead of the buttons, so that they lie under
    // the whole row instead of over a neighbouring button.
    for (int i = 0; i < kCommandCount; ++i)
        highlight_[i] =
            AddShape(QString("Highlight(%1)").arg(i), ShapeWidget::Kind::Rectangle, kWhite, 8, false, 0, this);
    // A caption's place is the index that CommandDown switches on: 0 to 2 act on the left side, 3
    // to 5 are clock, reset and mute, and 6 to 8 act on the right. Moving a caption without its
    // case would put the wrong word on a button.
    const char* captions[kCommandCount] = {"+", "-", "Card", "Start", "Reset", "Mute", "Card", "-", "+"};
    for (int i = 0; i < kCommandCount; ++i) {
        auto* b = new BoardButton;
        const QString name = QString("Command(%1)").arg(i);
        Place(b, name, this);
        b->setText(captions[i]);
        b->setFont(FontFor(kArial, name));
        b->SetBackColour(kGrey);
        command_[i] = b;
    }
}

void Scoreboard::BuildFormatFrames() {
    const Qt::Alignment centre = Qt::AlignCenter;
    auto frame = [this](const char* name, const char* caption) {
        auto* f = new BoardFrame;
        Place(f, name, this);
        f->setFont(FontFor(kArial, name, false));
        f->SetCaption(caption);
        f->SetForeColour(kSilver);
        return f;
    };
    frmFormat_ = frame("frmFormat", "Format and Periods");
    frmTeamRound_ = frame("frmTeamRound", "Team Format");
    frmTeamRound_->hide();
    lblFormat_ = AddLabel("lblFormat", "", kArial, 0x404040, kBlack, false, centre, frmFormat_);
    lblFormat_->SetShrinkToFit(true);
    // Dots, options and number labels are made in three separate loops, so the dots lie under the
    // options and the labels lie over both. Period 1 starts as the chosen one, with a light dot
    // border, white text and a checked option.
    for (int i = 0; i < 3; ++i) {
        periodDots_[i] = AddShape(QString("shpP%1Dot").arg(i + 1), ShapeWidget::Kind::Circle,
                                  i == 0 ? kLightGrey : 0x404040, 6, true, kCyan, frmFormat_);
    }
    for (int i = 0; i < 3; ++i) {
        auto* o = new BoardOption;
        const QString name = QString("optPeriods%1").arg(i + 1);
        Place(o, name, frmFormat_);
        o->setText(QString::number(i + 1));
        o->setFont(FontFor(kCourier, name));
        o->SetForeColour(i == 0 ? kWhite : 0x404040);
        o->setChecked(i == 0);
        optPeriods_[i] = o;
    }
    for (int i = 0; i < 3; ++i) {
        periodLabels_[i] = AddLabel(QString("Label%1").arg(i + 1), QString::number(i + 1), kCourier, kBlack, kBlack,
                                    true, centre, frmFormat_);
    }
    lblTeamFormat_ = AddLabel("lblTeamFormat", "", kArial, 0x404040, kBlack, false, centre, frmTeamRound_);
    lblTeamFormat_->SetShrinkToFit(true);
    // These two labels get no member of their own; like the others they are registered, so they
    // can be reached by name.
    AddLabel("Label4", "Round", kArial, kWhite, kBlack, true, centre, frmTeamRound_);
    AddLabel("lblTeamRound", "1", kArial, kWhite, kBlack, true, centre, frmTeamRound_);
}

// The selector and the parking button lie under the weapon button.
void Scoreboard::BuildSelectorAndWeapon() {
    sldCmdSel_ = new BoardSlider;
    Place(sldCmdSel_, "sldCmdSel", this);
    // Places 1 to 9 stand for the commands, each one its index plus 1. The ends 0 and 10 are
    // overrun places, from which MouseWheel carries on as if already wrapped.
    sldCmdSel_->setRange(0, 10);
    sldCmdSel_->setSingleStep(1);
    sldCmdSel_->setPageStep(5);
    sldCmdSel_->setTickInterval(1);
    sldCmdSel_->setTickPosition(QSlider::TicksBelow);
    sldCmdSel_->setValue(1);
    // The selector must be able to take the focus, since the board keeps handing it back here. The
    // weapon and picture buttons use NoFocus, so clicking them doesn't draw the focus away.
    sldCmdSel_->setFocusPolicy(Qt::StrongFocus);
    cmdNothing_ = new BoardButton;
    Place(cmdNothing_, "cmdNothing", this);
    cmdNothing_->setText("nothing");
    cmdNothing_->SetBackColour(kSilver);
    if (layout_.HasSlider1) {
        auto* s1 = new BoardSlider;
        Place(s1, "Slider1", this);
        s1->setRange(0, 10);
        s1->setSingleStep(1);
        s1->setPageStep(5);
        s1->setValue(1);
    }
    const char* weaponNames[3] = {"imgFoil", "imgEpee", "imgSaber"};
    // These images stay hidden here; the weapon the operator sees is the picture on
    // cmdWeaponSelect_, which starts with the first entry of weapons_.
    for (int w = 0; w < 3; ++w) {
        auto* img = AddImage(weaponNames[w], weapons_[w], this);
        img->SetStretch(false);
        img->hide();
    }
    cmdWeaponSelect_ = new BoardButton;
    Place(cmdWeaponSelect_, "cmdWeapon_Select", this);
    cmdWeaponSelect_->SetBackColour(kBlack);
    cmdWeaponSelect_->SetForeColour(kSilver);
    cmdWeaponSelect_->SetPicture(weapons_[0]);
    cmdWeaponSelect_->setFont(FontFor(kCourier, "cmdWeapon_Select", false));
    if (layout_.WeaponCaption) cmdWeaponSelect_->setText("&Weapon");
    cmdWeaponSelect_->setFocusPolicy(Qt::NoFocus);
}

void Scoreboard::BuildPictureButtons() {
    auto pictureButton = [this](const char* name, const QPixmap& picture, const char* tip) {
        auto* b = new BoardButton;
        Place(b, name, this);
        b->SetBackColour(kBlack);
        b->SetPicture(picture);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmdFlip_ = pictureButton("cmdFlip", FlipPicture(layout_.FlipPicture), "Flip scores/cards/names");
    cmdConfig_ = pictureButton("cmdConfig", ConfigPicture(layout_.ConfigPicture), "More...");
    cmdQuit_ = pictureButton("Quit", QuitPicture(48), "Quit KAQ");
}

void Scoreboard::BuildSoundFrame() {
    auto* sounds = new BoardFrame;
    Place(sounds, "frmSounds", this);
    sounds->setFont(FontFor(kArial, "frmSounds", false, true));
    sounds->SetForeColour(kLightGrey);
    imgSpeaker_ = AddImage("imgSpeaker", speaker_, sounds);
    cmdNonCombat_ = new BoardButton;
    Place(cmdNonCombat_, "cmdNonCombat", sounds);
    cmdNonCombat_->setText("P Card");
    cmdNonCombat_->setFont(FontFor(kArial, "cmdNonCombat"));
    cmdNonCombat_->SetBackColour(kYellow);
    cmdNonCombat_->setFocusPolicy(Qt::NoFocus);
    sldSoundVolume_ = new BoardSlider;
    Place(sldSoundVolume_, "sldSound_Volume", sounds);
    sldSoundVolume_->setRange(0, 10);
    sldSoundVolume_->setSingleStep(1);
    sldSoundVolume_->setPageStep(5);
    sldSoundVolume_->setTickInterval(1);
    sldSoundVolume_->setTickPosition(QSlider::TicksBelow);
    // Set before Connect has run, so this first value doesn't reach engine::SetVolume; only later
    // changes do.
    sldSoundVolume_->setValue(8);
    sldSoundVolume_->setToolTip("Sound Volume");
    sldSoundVolume_->setFocusPolicy(Qt::NoFocus);
}

void Scoreboard::BuildTimers() {
    // The one timer here that runs from the start. It can't fire before Connect has attached its
    // handler, because timeouts are delivered by the event loop and the constructor doesn't return
    // to it in between.
    tmrBroadcastIP_ = AddTimer("tmrBroadcastIP", AnnouncementPeriodMs(), true, this);
    tmrNextFlasher_ = AddTimer("tmrNextFlasher", 250, false, this);
    // The up-next panel's timers belong to the panel.
    tmrOpenUpNextFrame_ = AddTimer("tmrOpenUpNextFrame", 25, false, fraUpNext_);
    tmrCrawl_ = AddTimer("tmrCrawl", 150, false, fraUpNext_);
    wskBroadcast_ = new QUdpSocket(this);
    Register(wskBroadcast_, "wskBroadcast");
}

// The board is the context object of each connection made here, so they all end when it is
// destroyed and no handler runs with a dead board.
void Scoreboard::Connect() {
    for (int i = 0; i < kCommandCount; ++i)
        connect(command_[i], &BoardButton::mouseDown, this, [this, i](Qt::MouseButton b) { CommandDown(i, b); });
    // Wraps an action so that it runs for the left button only. It fits mouseDown, which carries
    // the button; the clicked signals below carry none and are connected without it.
    auto leftOnly = [](auto fn) {
        return [fn](Qt::MouseButton b) {
            if (b == Qt::LeftButton) fn();
        };
    };
    connect(cmdFlip_, &BoardButton::mouseDown, this, leftOnly([] { engine::FlipSides(); }));
    connect(left_.Score, &BoardLabel::mouseDown, this, leftOnly([] { engine::FlipSides(); }));
    connect(right_.Score, &BoardLabel::mouseDown, this, leftOnly([] { engine::FlipSides(); }));
    // Changing the weapon, opening the config window and opening the time editor all need a halted
    // clock; while it runs the click is dropped.
    connect(cmdWeaponSelect_, &BoardButton::mouseDown, this, leftOnly([] {
                if (engine::Clock().ClockHalted) engine::NextWeapon();
            }));
    connect(cmdConfig_, &BoardButton::mouseDown, this, leftOnly([] {
                if (engine::Clock().ClockHalted) Settings().ShowConfig();
            }));
    connect(lblColon_, &BoardLabel::clicked, this, [] {
        if (engine::Clock().ClockHalted) engine::OpenTimeEditor();
    });
    connect(lblMins_, &BoardLabel::mouseDown, this, leftOnly([] { engine::StepMinutes(); }));
    connect(lblSecs_, &BoardLabel::mouseDown, this, leftOnly([] { engine::StepSeconds(); }));
    connect(left_.Priority, &BoardLabel::clicked, this, [] { engine::RunPriority(); });
    connect(right_.Priority, &BoardLabel::clicked, this, [] { engine::RunPriority(); });
    connect(imgSpeaker_, &ImageWidget::mouseDown, this, leftOnly([] { engine::ToggleMute(); }));
    // Any button on Quit asks first; the confirmation decides.
    connect(cmdQuit_, &BoardButton::mouseDown, this, [](Qt::MouseButton) { ShowConfirm(0); });
    // These clicks go in as keys through Input() instead of calling an engine function, so they
    // depend on what that key number does there.
    connect(cmdNonCombat_, &QAbstractButton::clicked, this, [] { Input().SendKey(35); });
    connect(lblFormat_, &BoardLabel::clicked, this, [] { Input().SendKey(74); });
    connect(frmFormat_, &BoardFrame::clicked, this, [] { Input().SendKey(74); });
    for (int i = 0; i < 3; ++i) {
        const int number = i + 1;
        connect(optPeriods_[i], &BoardOption::mouseDown, this,
                [this, number](Qt::MouseButton b) { PeriodDown(number, b); });
        // The clicked signal gives no button, so the left one is passed to get through the test in
        // PeriodDown.
        connect(periodLabels_[i], &BoardLabel::clicked, this, [this, number] { PeriodDown(number, Qt::LeftButton); });
    }
    for (auto [half, side] : {std::pair{&left_, Side::Left}, std::pair{&right_, Side::Right}}) {
        // The step depends only on the half: its boxes and its P label all call the same function,
        // whichever of them was clicked.
        const auto step = side == Side::Left ? engine::StepPCardLeft : engine::StepPCardRight;
        for (BoardTextBox* box : half->PCards) connect(box, &BoardLabel::clicked, this, step);
        connect(half->PLabel, &BoardLabel::clicked, this, step);
    }
    // One slider drives all sound slots at once. The signal comes only when the value really
    // changes, and the focus then goes back to the selector.
    connect(sldSoundVolume_, &QSlider::valueChanged, this, [this](int level) {
        for (int slot = 0; slot < engine::kSoundSlotCount; ++slot) engine::SetVolume(slot, level);
        FocusCommandSelector();
    });
    connect(cmdNothing_, &BoardButton::pressed, this, [this] { FocusCommandSelector(); });
    // Needed in layouts without PreviewKeys too, because eventFilter has to see this button gain
    // the focus. With PreviewKeys the constructor installs the same filter again, which Qt treats
    // as a move, so events don't arrive twice.
    cmdNothing_->installEventFilter(this);
    connect(tmrNextFlasher_, &QTimer::timeout, this, [] { NextFlasherTick(); });
    connect(tmrOpenUpNextFrame_, &QTimer::timeout, this, [] { OpenUpNextFrameTick(); });
    connect(tmrCrawl_, &QTimer::timeout, this, [] { CrawlTick(); });
    connect(tmrBroadcastIP_, &QTimer::timeout, this, [this] { AnnouncementTick(*wskBroadcast_); });
}

// The selector gets the focus and moves before the action runs, even when the action is then
// refused, as a reset is while the clock runs. It counts from 1: Start has index 3, so the
// selector goes to 4.
void Scoreboard::CommandDown(int index, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    FocusCommandSelector();
    SetCommandSelector(index + 1);
    switch (index) {
    case 0: engine::AddTouchLeft(); break;
    case 1: engine::RemoveTouchLeft(); break;
    case 2: engine::NextCardLeft(); break;
    case 3: engine::StartStopClock(); break;
    case 4:
        if (engine::Clock().ClockHalted) engine::ResetBout();
        break;
    case 5: engine::ToggleMute(); break;
    case 6: engine::NextCardRight(); break;
    case 7: engine::RemoveTouchRight(); break;
    case 8: engine::AddTouchRight(); break;
    default: break;
    }
}

// A number other than 1 or 2 is taken as three periods; Connect passes only 1 to 3.
void Scoreboard::PeriodDown(int number, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    switch (number) {
    case 1: engine::ChooseOnePeriod(); break;
    case 2:
        engine::ChooseTwoPeriods();
        // The period display keeps this caption only in a single bout or a DE; a click shows the
        // choice whatever the competition.
        ShowPeriodTwoCaption();
        break;
    default: engine::ChooseThreePeriods(); break;
    }
}

// An end place is wrapped first and the step is then taken from there: at 10 a step up goes on
// from 1 to 2, and at 0 a step down goes on from 9 to 8. In between the step is plain, so 9 goes
// up to 10.
void Scoreboard::MouseWheel(int rotation) {
    int value = sldCmdSel_->value();
    // Steps that come before the key poll has wrapped the selector continue from the wrapped
    // place, so the value never leaves 0..10.
    if (value >= 10)
        value = 1;
    else if (value <= 0)
        value = 9;
    sldCmdSel_->setValue(rotation < 0 ? value - 1 : value + 1);
}

// A value out of range lands on the nearer end: 12 gives 10 and -3 gives 0.
void Scoreboard::SetCommandSelector(int value) {
    sldCmdSel_->setValue(std::clamp(value, 0, 10));
}
int Scoreboard::CommandSelector() const {
    return sldCmdSel_->value();
}
void Scoreboard::FocusCommandSelector() {
    sldCmdSel_->setFocus(Qt::OtherFocusReason);
}
void Scoreboard::FocusNothingButton() {
    cmdNothing_->setFocus(Qt::OtherFocusReason);
}

// Stopping a timer that isn't running does nothing, so the state of each one needn't be checked.
// The announcements stop as well, not only the display timers.
void Scoreboard::StopTimers() {
    for (QTimer* t : {tmrNextFlasher_, tmrBroadcastIP_, tmrCrawl_, tmrOpenUpNextFrame_}) t->stop();
}

// An index outside the commands, such as -1, matches none of them and so hides every highlight.
void Scoreboard::ShowHighlight(int index) {
    for (int i = 0; i < kCommandCount; ++i) highlight_[i]->setVisible(i == index);
}

void Scoreboard::ShowScores() {
    left_.Score->setText(QString::number(engine::Bout().ScoreLeft));
    right_.Score->setText(QString::number(engine::Bout().ScoreRight));
    left_.Match->setText(QString::number(engine::Bout().MatchLeft));
    right_.Match->setText(QString::number(engine::Bout().MatchRight));
}

namespace {
// A card value other than 0, 1 or 2 leaves the border in the colour it had.
void CardBorder(ShapeWidget* frame, int card) {
    switch (card) {
    case 0: frame->SetBorderColour(kDarkGrey); break;
    case 1: frame->SetBorderColour(kYellow); break;
    case 2: frame->SetBorderColour(kRed); break;
    default: break;
    }
}
}  // namespace

void Scoreboard::ShowCards() {
    CardBorder(right_.Card, engine::Bout().CardRight);
    CardBorder(left_.Card, engine::Bout().CardLeft);
}

// With a holder, the other side's mark turns black on its black background and so disappears. An
// empty Priority equals neither side and reaches the last branch, where both marks show in dark
// grey.
void Scoreboard::ShowPriorityMarks() {
    BoardLabel* left = left_.Priority;
    BoardLabel* right = right_.Priority;
    const std::optional<Side> holder = engine::Bout().Priority;
    if (holder == Side::Left) {
        left->SetForeColour(kCyan);
        right->SetForeColour(kBlack);
    } else if (holder == Side::Right) {
        right->SetForeColour(kCyan);
        left->SetForeColour(kBlack);
    } else {
        left->SetForeColour(kDarkGrey);
        right->SetForeColour(kDarkGrey);
    }
}

// Minutes and seconds are cut, not rounded: 125900 ms gives 2 and 05, and 999 ms already gives 0
// and 00. The clamp keeps a time below zero from showing negative digits.
void Scoreboard::ShowClockFromState() {
    const std::int64_t ms = std::max<std::int64_t>(0, engine::Clock().TimeLeftMs);
    ShowClock(QString::number(ms / 60000), ":", QString("%1").arg((ms / 1000) % 60, 2, 10, QChar('0')),
              engine::Clock().ClockHalted ? kWhite : kYellow);
}

// The texts are shown as given, unchecked; the caller does the padding. All three labels get the
// same colour so that they read as one clock.
void Scoreboard::ShowClock(const QString& mins, const QString& colon, const QString& secs, unsigned colour) {
    lblMins_->setText(mins);
    lblColon_->setText(colon);
    lblSecs_->setText(secs);
    for (BoardLabel* digits : {lblMins_, lblColon_, lblSecs_}) digits->SetForeColour(colour);
}

// ViewOfLamps decides what each lamp shows and this method only paints the answer. Both sides are
// painted in full at each call, so nothing of an earlier view is left behind.
void Scoreboard::ShowLamps() {
    const engine::LampView view = engine::ViewOfLamps(engine::Lamps());
    // Off target uses one picture for both sides. Every other case goes to TouchLamp, which is lit
    // only for a touch.
    auto lamp = [](engine::LampPicture p, Side side) {
        return p == engine::LampPicture::OffTarget ? LampPicture(LampLook::OffTarget)
                                                   : TouchLamp(side, p == engine::LampPicture::Touch);
    };
    left_.Lamp->SetPicture(lamp(view.Left, Side::Left));
    right_.Lamp->SetPicture(lamp(view.Right, Side::Right));
    left_.Name->SetForeColour(view.LeftNameColour);
    right_.Name->SetForeColour(view.RightNameColour);
    left_.SBC->SetFillColour(view.LeftSBCFill);
    right_.SBC->SetFillColour(view.RightSBCFill);
    left_.Blocking->SetFillColour(view.LeftBlockingFill);
    left_.Blocking->SetBorderColour(view.LeftBlockingFill);
    right_.Blocking->SetFillColour(view.RightBlockingFill);
    right_.Blocking->SetBorderColour(view.RightBlockingFill);
}

void Scoreboard::ShowWeapon(Weapon weapon) {
    cmdWeaponSelect_->SetPicture(WeaponPicture(weapon));
}

// weapons_ is in the order of the stored weapon numbers.
QPixmap Scoreboard::WeaponPicture(Weapon weapon) const {
    // A number beyond the table gives a null pixmap. A negative one becomes a huge index in this
    // cast and fails the same test, so one comparison covers both ends.
    const auto index = static_cast<std::size_t>(weapon);
    return index < std::size(weapons_) ? weapons_[index] : QPixmap();
}

void Scoreboard::ShowSpeaker(bool muted) {
    imgSpeaker_->SetPicture(muted ? speakerMuted_ : speaker_);
}
void Scoreboard::ShowScoringDisarmed(bool visible) {
    lblScoringDisarmed_->setVisible(visible);
}
// The link colour has no control of its own; it is the background of the config button.
void Scoreboard::ShowLinkColour(unsigned bgr) {
    cmdConfig_->SetBackColour(bgr);
}

// Repaints what comes from the bout and the clock. Lamps, highlight, speaker and the disarmed
// notice aren't included and keep what their own Show methods set last.
void Scoreboard::Refresh() {
    ShowScores();
    ShowCards();
    ShowPriorityMarks();
    ShowClockFromState();
    ShowWeapon(engine::Bout().Weapon);
}

// Returning true swallows an event and false lets it go on to its target. Key presses that belong
// to the board end in KeyTyped, and the rest takes Qt's normal way.
bool Scoreboard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdNothing_ && event->type() == QEvent::FocusIn) {
        // The parking button hands the focus straight on to the command selector.
        QTimer::singleShot(0, this, [this] { FocusCommandSelector(); });
        // The button still receives this FocusIn. The zero timer runs from the event loop, so the
        // focus moves on only after the present change has finished.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The parking button is filtered in every layout, so without key preview a key press can
        // still arrive from it; that one is let through untouched.
        const bool onWindow = watched == this;
        // Layouts without key preview see keys only while the window itself has the focus.
        if (!layout_.PreviewKeys && !onWindow) return false;
        // Qt passes a key that a child ignored up to its parent, so the watched object can be the
        // window while a child holds the focus. Such keys aren't taken here. With no focus widget
        // at all the key is accepted.
        if (!layout_.PreviewKeys && QApplication::focusWidget() && QApplication::focusWidget() != this) return false;
        KeyTyped(key);
        // Swallowed whatever KeyTyped did with it, so with key preview an arrow key, for example,
        // doesn't move the slider that has the focus.
        return true;
    }
    // With key preview the releases are swallowed like the presses, so a control doesn't get a
    // release whose press it never saw.
    if (event->type() == QEvent::KeyRelease && (layout_.PreviewKeys || watched == this)) return true;
    return QWidget::eventFilter(watched, event);
}

void Scoreboard::KeyTyped(QKeyEvent* event) {
    // Tab is tested first because it does carry text; further down it would be restacked and
    // resent like a typed character.
    if (event->key() == Qt::Key_Tab) {
        FocusCommandSelector();
        return;
    }
    // Only typed characters are handed on, as the window saw them.
    if (event->text().isEmpty()) return;
    // While BoardActive is set the key is dropped at this point, without restacking or resending.
    if (BoardFocus().BoardActive) return;
    // Restacking comes before the resend, so the focus has already been settled when the key is
    // sent again.
    RestackWindows();
    ResendKey(*event);
}

void Scoreboard::closeEvent(QCloseEvent* event) {
    // Closing the board is a request to quit, refused while the clock runs.
    event->ignore();
    if (engine::Clock().ClockHalted) QuitProgram();
}

void Scoreboard::wheelEvent(QWheelEvent* event) {
    // A sideways wheel works too: vertical 0 with horizontal -120 gives -120, a step down. Only
    // the sign counts in MouseWheel, so one event is one step however large its delta.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    MouseWheel(delta);
    event->accept();
}

// Tracks the window's own focus, not that of its controls: once the selector takes the focus from
// the window, focused_ is false.
void Scoreboard::focusInEvent(QFocusEvent* event) {
    focused_ = true;
    QWidget::focusInEvent(event);
}
void Scoreboard::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    QWidget::focusOutEvent(event);
}

}  // namespace kaq::board
