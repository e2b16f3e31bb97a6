#include "board/scoreboard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QWheelEvent>

#include "board/board_pictures.h"
#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/colour.h"
#include "board/window_focus.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/services.h"
#include "core/settings_windows.h"
#include "core/shutdown.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_reset.h"
#include "engine/bout_view.h"
#include "engine/clock_steps.h"
#include "engine/priority_draw.h"
#include "engine/sounds.h"
#include "engine/time_dialogs.h"
#include "engine/touch_decision.h"

namespace kaq::board {
namespace {

Scoreboard* gCurrent = nullptr;

const char* const kArial = "Arial";
const char* const kCourier = "Courier New";
const char* const kTimes = "Times New Roman";

int Twips(int v) { return v / 15; }

}  // namespace

Scoreboard* CurrentBoard() { return gCurrent; }
void SetCurrentBoard(Scoreboard* board) {
    gCurrent = board;
    // The height the up-next panel grows to is the one the layout stores.
    if (board)
        if (const ControlGeom* g = board->Layout().Find("fraUpNext")) UpNext().UpNextFrameHeight = g->height;
}

Scoreboard* CreateScoreboard(const QString& layoutName, QWidget* parent) {
    const LayoutSpec* spec = FindLayout(layoutName);
    if (!spec) return nullptr;
    return new Scoreboard(*spec, parent);
}

Scoreboard::Scoreboard(const LayoutSpec& layout, QWidget* parent) : QWidget(parent), layout_(layout) {
    setObjectName(layout.name);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips(layout.clientWidth), Twips(layout.clientHeight));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFocusPolicy(Qt::ClickFocus);
    blank_ = board::BlankPicture(64);
    weapons_[0] = board::WeaponPicture(0, layout.weaponPicture);
    weapons_[1] = board::WeaponPicture(1, layout.weaponPicture);
    weapons_[2] = board::WeaponPicture(2, layout.sabrePicture);
    speaker_ = SpeakerPicture(false);
    speakerMuted_ = SpeakerPicture(true);
    Build();
    Connect();
    installEventFilter(this);
    if (layout_.previewKeys) {
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    }
}

Scoreboard::~Scoreboard() {
    if (gCurrent == this) gCurrent = nullptr;
}

void Scoreboard::Register(QObject* control, const QString& name) {
    control->setObjectName(name);
    controls_.insert(name, control);
}

void Scoreboard::Place(QWidget* widget, const QString& name, QWidget* parent) {
    widget->setParent(parent);
    Register(widget, name);
    if (const ControlGeom* g = layout_.Find(name))
        widget->setGeometry(Twips(g->left), Twips(g->top), std::max(1, Twips(g->width)),
                            std::max(1, Twips(g->height)));
}

QFont Scoreboard::FontFor(const char* family, const QString& name, bool bold, bool italic) const {
    QFont font(family);
    const ControlGeom* g = layout_.Find(name);
    font.setPixelSize(FontPixels(g && g->font > 0 ? g->font : 8.25));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

BoardLabel* Scoreboard::Label(const QString& n) const { return qobject_cast<BoardLabel*>(Control(n)); }
ShapeWidget* Scoreboard::Shape(const QString& n) const { return qobject_cast<ShapeWidget*>(Control(n)); }
ImageWidget* Scoreboard::Image(const QString& n) const { return qobject_cast<ImageWidget*>(Control(n)); }
BoardButton* Scoreboard::Button(const QString& n) const { return qobject_cast<BoardButton*>(Control(n)); }
BoardFrame* Scoreboard::Frame(const QString& n) const { return qobject_cast<BoardFrame*>(Control(n)); }
BoardOption* Scoreboard::Option(const QString& n) const { return qobject_cast<BoardOption*>(Control(n)); }
BoardSlider* Scoreboard::Slider(const QString& n) const { return qobject_cast<BoardSlider*>(Control(n)); }
QTimer* Scoreboard::Timer(const QString& n) const { return qobject_cast<QTimer*>(Control(n)); }

ShapeWidget* Scoreboard::AddShape(const QString& name, ShapeWidget::Kind kind, unsigned border, int width,
                                  bool filled, unsigned fill, QWidget* parent) {
    auto* s = new ShapeWidget(kind);
    Place(s, name, parent);
    s->SetBorderColour(border);
    s->SetBorderWidth(width);
    s->SetFilled(filled);
    s->SetFillColour(fill);
    return s;
}

BoardLabel* Scoreboard::AddLabel(const QString& name, const QString& text, const char* family, unsigned fore,
                                 unsigned back, bool transparent, Qt::Alignment align, QWidget* parent,
                                 bool italic) {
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
    BuildTimersAndSockets();

    // The board's text controls lie over its pictures and shapes.
    for (const char* n : {"lblLeftName", "lblRightName", "lblLeftCountry", "lblRightCountry",
                          "lblScoringDisarmed"})
        Label(n)->raise();
}

void Scoreboard::BuildLampBand() {
    AddImage("imgTouchLeft", LampPicture(LampLook::Unlit), this);
    AddImage("imgTouchRight", LampPicture(LampLook::Unlit), this);
    AddShape("shpLeftSBC", ShapeWidget::Kind::Rectangle, kBlack, 1, true, 0x404040, this);
    AddShape("shpRightSBC", ShapeWidget::Kind::Rectangle, kBlack, 1, true, 0x404040, this);
    AddShape("shpLeft_Blocking", ShapeWidget::Kind::Rectangle, 0x004040, 1, true, 0x004040, this);
    AddShape("shpRight_Blocking", ShapeWidget::Kind::Rectangle, 0x004040, 1, true, 0x004040, this);
    for (const char* n : {"lblLeftName", "lblRightName", "lblLeftCountry", "lblRightCountry"})
        AddLabel(n, "", kArial, layout_.nameColour, kBlack, true, Qt::AlignCenter, this)->SetShrinkToFit(true);
}

void Scoreboard::BuildFencerBand() {
    AddImage("imgLeftFencer", PlaceholderPhoto(), this);
    AddImage("imgRightFencer", PlaceholderPhoto(), this);
    AddImage("imgLeftFlag", board::BlankPicture(48), this);
    AddImage("imgRightFlag", board::BlankPicture(48), this);
    AddShape("Shape2", ShapeWidget::Kind::Rectangle, 0x808080, 1, false, 0, this);
    AddShape("Shape1", ShapeWidget::Kind::Rectangle, 0x808080, 1, false, 0, this);
    AddImage("imgLeftClub", board::BlankPicture(48), this)->setVisible(!layout_.clubsHidden);
    AddImage("imgRightClub", layout_.rightClubPicture ? board::BlankPicture(48) : QPixmap(), this)
        ->setVisible(!layout_.clubsHidden);
    for (const char* n : {"lblLeftClubName", "lblRightClubName"}) {
        auto* l = AddLabel(n, "", kArial, kWhite, kBlack, false, Qt::AlignCenter, this);
        l->setWordWrap(true);
        l->SetShrinkToFit(true);
    }
    AddImage("imgLogo", LogoPicture(), this);
}

void Scoreboard::BuildScoresAndClock() {
    const Qt::Alignment centre = Qt::AlignCenter;
    // The frames first, so the digits draw over them.
    const int cardLine = layout_.sizes.cardLine;
    AddShape("shpCard_Left", ShapeWidget::Kind::Rectangle, 0x404040, cardLine, false, 0, this);
    AddShape("shpCard_Right", ShapeWidget::Kind::Rectangle, 0x404040, cardLine, false, 0, this);
    AddShape("shpNonCombat", ShapeWidget::Kind::RoundedRectangle, 0x404040, layout_.sizes.clockLine, false, 0, this);
    for (const char* n : {"shpLtBell", "shpRtBell"})
        AddShape(n, ShapeWidget::Kind::Circle, 0x404040, 1, true, 0x404040, this);
    for (const char* n : {"shpLtStrip", "shpRtStrip"})
        AddShape(n, ShapeWidget::Kind::Square, 0x404040, 1, true, 0x404040, this);
    const bool clear = layout_.transparentDigits;
    AddLabel("lblScore_Left", "0", kCourier, kRed, kBlack, clear, centre, this)->setToolTip("Left Score");
    AddLabel("lblScore_Right", "0", kCourier, kGreen, kBlack, clear, centre, this)->setToolTip("Right Score");
    AddLabel("lblMatchLeft", "0", kCourier, kWhite, kBlack, clear, centre, this)->hide();
    AddLabel("lblMatchRight", "0", kCourier, kWhite, kBlack, clear, centre, this)->hide();
    AddLabel("lblMins", "0", kCourier, kWhite, kBlack, clear, Qt::AlignRight | Qt::AlignVCenter, this);
    AddLabel("lblColon", ":", kCourier, kWhite, kBlack, clear, centre, this);
    AddLabel("lblSecs", "00", kCourier, kWhite, kBlack, clear, Qt::AlignLeft | Qt::AlignVCenter, this);
}

void Scoreboard::BuildPCardsAndPriority() {
    const Qt::Alignment centre = Qt::AlignCenter;
    for (const char* side : {"Lt", "Rt"}) {
        const struct { const char* rank; unsigned fore, back; } boxes[] = {
            {"Y", kBlack, kYellow}, {"R1", kBlack, kRed}, {"R2", kBlack, kRed}, {"B", kWhite, kBlack}};
        for (const auto& b : boxes) {
            auto* box = new BoardTextBox;
            const QString name = QString("txtPcard%1%2").arg(b.rank, side);
            Place(box, name, this);
            box->setText("P");
            box->setFont(FontFor(kArial, name));
            box->SetForeColour(b.fore);
            box->SetBackColour(b.back);
            box->setAlignment(centre);
            box->hide();
        }
    }
    AddLabel("lblPleft", "P", kArial, 0x808080, 0x404040, false, centre, this);
    AddLabel("lblPright", "P", kArial, 0x808080, 0x404040, false, centre, this);
    AddLabel("lblPriority_Left", "Priority", kTimes, 0x404040, kBlack, false, centre, this, true);
    AddLabel("lblPriority_Right", "Priority", kTimes, 0x404040, kBlack, false, centre, this, true);
    AddLabel("lblScoringDisarmed", "Scoring Disarmed", kCourier, kYellow, kBlack, true, centre, this)->hide();
}

// The up-next panel and the shot clock lie over the logo.
void Scoreboard::BuildUpNextPanel() {
    auto* upNext = new BoardFrame;
    Place(upNext, "fraUpNext", this);
    upNext->setFont(FontFor(kArial, "fraUpNext", false));
    upNext->SetForeColour(kWhite);
    upNext->hide();
    AddLabel("lblUporNext", "Next Up:", kArial, kSilver, kBlack, false, Qt::AlignCenter, upNext);
    AddLabel("lblUpNext", "", kCourier, kWhite, kBlack, false, Qt::AlignLeft | Qt::AlignVCenter, upNext);
    auto* shot = new BoardTextBox;
    Place(shot, "txtShotClock", this);
    shot->setText("15.00");
    shot->setFont(FontFor(kCourier, "txtShotClock"));
    shot->SetForeColour(kWhite);
    shot->SetBackColour(kBlack);
    shot->setAlignment(Qt::AlignCenter);
    shot->hide();
}

void Scoreboard::BuildCommandBand() {
    for (int i = 0; i < 9; ++i)
        AddShape(QString("Highlight(%1)").arg(i), ShapeWidget::Kind::Rectangle, kWhite, 8, false, 0, this);
    const char* captions[9] = {"+", "-", "Card", "Start", "Reset", "Mute", "Card", "-", "+"};
    for (int i = 0; i < 9; ++i) {
        auto* b = new BoardButton;
        const QString name = QString("Command(%1)").arg(i);
        Place(b, name, this);
        b->setText(captions[i]);
        b->setFont(FontFor(kArial, name));
        b->SetBackColour(kGrey);
    }
}

void Scoreboard::BuildFormatFrames() {
    const Qt::Alignment centre = Qt::AlignCenter;
    for (const char* n : {"frmFormat", "frmTeamRound"}) {
        auto* f = new BoardFrame;
        Place(f, n, this);
        f->setFont(FontFor(kArial, n, false));
        f->SetCaption(QString(n) == "frmFormat" ? "Format and Periods" : "Team Format");
        f->SetForeColour(kSilver);
    }
    Frame("frmTeamRound")->hide();
    auto* fmt = Frame("frmFormat");
    AddLabel("lblFormat", "", kArial, 0x404040, kBlack, false, centre, fmt)->SetShrinkToFit(true);
    for (int i = 1; i <= 3; ++i) {
        AddShape(QString("shpP%1Dot").arg(i), ShapeWidget::Kind::Circle, i == 1 ? kLightGrey : 0x404040, 6, true,
                 kCyan, fmt);
    }
    for (int i = 1; i <= 3; ++i) {
        auto* o = new BoardOption;
        const QString name = QString("optPeriods%1").arg(i);
        Place(o, name, fmt);
        o->setText(QString::number(i));
        o->setFont(FontFor(kCourier, name));
        o->SetForeColour(i == 1 ? kWhite : 0x404040);
        o->setChecked(i == 1);
    }
    for (int i = 1; i <= 3; ++i)
        AddLabel(QString("Label%1").arg(i), QString::number(i), kCourier, kBlack, kBlack, true, centre, fmt);
    auto* team = Frame("frmTeamRound");
    AddLabel("lblTeamFormat", "", kArial, 0x404040, kBlack, false, centre, team)->SetShrinkToFit(true);
    AddLabel("Label4", "Round", kArial, kWhite, kBlack, true, centre, team);
    AddLabel("lblTeamRound", "1", kArial, kWhite, kBlack, true, centre, team);
}

// The selector and the parking button lie under the weapon button.
void Scoreboard::BuildSelectorAndWeapon() {
    auto* selector = new BoardSlider;
    Place(selector, "sldCmdSel", this);
    selector->setRange(0, 10);
    selector->setSingleStep(1);
    selector->setPageStep(5);
    selector->setTickInterval(1);
    selector->setTickPosition(QSlider::TicksBelow);
    selector->setValue(1);
    selector->setFocusPolicy(Qt::StrongFocus);
    auto* nothing = new BoardButton;
    Place(nothing, "cmdNothing", this);
    nothing->setText("nothing");
    nothing->SetBackColour(kSilver);
    if (layout_.hasSlider1) {
        auto* s1 = new BoardSlider;
        Place(s1, "Slider1", this);
        s1->setRange(0, 10);
        s1->setSingleStep(1);
        s1->setPageStep(5);
        s1->setValue(1);
    }
    const char* weaponNames[3] = {"imgFoil", "imgEpee", "imgSaber"};
    for (int w = 0; w < 3; ++w) {
        auto* img = AddImage(weaponNames[w], weapons_[w], this);
        img->SetStretch(false);
        img->hide();
    }
    auto* weapon = new BoardButton;
    Place(weapon, "cmdWeapon_Select", this);
    weapon->SetBackColour(kBlack);
    weapon->SetForeColour(kSilver);
    weapon->SetPicture(weapons_[0]);
    weapon->setFont(FontFor(kCourier, "cmdWeapon_Select", false));
    if (layout_.weaponCaption) weapon->setText("&Weapon");
    weapon->setFocusPolicy(Qt::NoFocus);
}

void Scoreboard::BuildPictureButtons() {
    const struct { const char* name; QPixmap picture; const char* tip; } pictureButtons[] = {
        {"cmdFlip", FlipPicture(layout_.flipPicture), "Flip scores/cards/names"},
        {"cmdConfig", ConfigPicture(layout_.configPicture), "More..."},
        {"Quit", QuitPicture(48), "Quit KAQ"},
    };
    for (const auto& pb : pictureButtons) {
        auto* b = new BoardButton;
        Place(b, pb.name, this);
        b->SetBackColour(kBlack);
        b->SetPicture(pb.picture);
        b->setToolTip(pb.tip);
        b->setFocusPolicy(Qt::NoFocus);
    }
}

void Scoreboard::BuildSoundFrame() {
    auto* sounds = new BoardFrame;
    Place(sounds, "frmSounds", this);
    sounds->setFont(FontFor(kArial, "frmSounds", false, true));
    sounds->SetForeColour(kLightGrey);
    AddImage("imgSpeaker", speaker_, sounds);
    auto* pcard = new BoardButton;
    Place(pcard, "cmdNonCombat", sounds);
    pcard->setText("P Card");
    pcard->setFont(FontFor(kArial, "cmdNonCombat"));
    pcard->SetBackColour(kYellow);
    pcard->setFocusPolicy(Qt::NoFocus);
    auto* volume = new BoardSlider;
    Place(volume, "sldSound_Volume", sounds);
    volume->setRange(0, 10);
    volume->setSingleStep(1);
    volume->setPageStep(5);
    volume->setTickInterval(1);
    volume->setTickPosition(QSlider::TicksBelow);
    volume->setValue(8);
    volume->setToolTip("Sound Volume");
    volume->setFocusPolicy(Qt::NoFocus);
}

void Scoreboard::BuildTimersAndSockets() {
    AddTimer("tmrBroadcastIP", 5000, true, this);
    AddTimer("tmrNextFlasher", 250, false, this);
    // The up-next panel's timers belong to the panel.
    auto* upNext = Frame("fraUpNext");
    AddTimer("tmrOpenUpNextFrame", 25, false, upNext);
    AddTimer("tmrCrawl", 150, false, upNext);
    auto* broadcast = new QUdpSocket(this);
    Register(broadcast, "wskBroadcast");
    auto* tcp = new QTcpSocket(this);
    Register(tcp, "wskTCPConx(0)");
}

void Scoreboard::Connect() {
    for (int i = 0; i < 9; ++i)
        connect(Button(QString("Command(%1)").arg(i)), &BoardButton::mouseDown, this,
                [this, i](Qt::MouseButton b) { CommandDown(i, b); });
    auto leftOnly = [](auto fn) {
        return [fn](Qt::MouseButton b) {
            if (b == Qt::LeftButton) fn();
        };
    };
    connect(Button("cmdFlip"), &BoardButton::mouseDown, this, leftOnly([] { FlipSides(); }));
    connect(Label("lblScore_Left"), &BoardLabel::mouseDown, this, leftOnly([] { FlipSides(); }));
    connect(Label("lblScore_Right"), &BoardLabel::mouseDown, this, leftOnly([] { FlipSides(); }));
    connect(Button("cmdWeapon_Select"), &BoardButton::mouseDown, this, leftOnly([] {
                if (Clock().ClockHalted) engine::NextWeapon();
            }));
    connect(Button("cmdConfig"), &BoardButton::mouseDown, this, leftOnly([] {
                if (Clock().ClockHalted) Settings().ShowConfig();
            }));
    connect(Label("lblColon"), &BoardLabel::clicked, this, [] {
        if (Clock().ClockHalted) engine::OpenTimeEditor();
    });
    connect(Label("lblMins"), &BoardLabel::mouseDown, this, leftOnly([] { engine::StepMinutes(); }));
    connect(Label("lblSecs"), &BoardLabel::mouseDown, this, leftOnly([] { engine::StepSeconds(); }));
    connect(Label("lblPriority_Left"), &BoardLabel::clicked, this, [] { engine::RunPriority(); });
    connect(Label("lblPriority_Right"), &BoardLabel::clicked, this, [] { engine::RunPriority(); });
    connect(Image("imgSpeaker"), &ImageWidget::mouseDown, this, leftOnly([] { engine::ToggleMute(); }));
    // Any button on Quit asks first; the confirmation decides.
    connect(Button("Quit"), &BoardButton::mouseDown, this, [](Qt::MouseButton) { ShowConfirm(0); });
    connect(Button("cmdNonCombat"), &QAbstractButton::clicked, this, [] { Input().SendKey(35); });
    connect(Label("lblFormat"), &BoardLabel::clicked, this, [] { Input().SendKey(74); });
    connect(Frame("frmFormat"), &BoardFrame::clicked, this, [] { Input().SendKey(74); });
    for (int i = 1; i <= 3; ++i) {
        connect(Option(QString("optPeriods%1").arg(i)), &BoardOption::mouseDown, this,
                [this, i](Qt::MouseButton b) { PeriodDown(i, b); });
        connect(Label(QString("Label%1").arg(i)), &BoardLabel::clicked, this,
                [this, i] { PeriodDown(i, Qt::LeftButton); });
    }
    for (const char* side : {"Lt", "Rt"}) {
        const bool left = QString(side) == "Lt";
        for (const char* rank : {"Y", "R1", "R2", "B"})
            connect(Label(QString("txtPcard%1%2").arg(rank, side)), &BoardLabel::clicked, this,
                    [this, left] { PCardClick(left); });
        connect(Label(left ? "lblPleft" : "lblPright"), &BoardLabel::clicked, this,
                [this, left] { PCardClick(left); });
    }
    connect(Slider("sldSound_Volume"), &QSlider::valueChanged, this, [this](int level) {
        for (int slot = 0; slot < engine::kSoundSlotCount; ++slot) engine::SetVolume(slot, level);
        FocusCommandSelector();
    });
    connect(Button("cmdNothing"), &BoardButton::pressed, this, [this] { FocusCommandSelector(); });
    Button("cmdNothing")->installEventFilter(this);
    connect(Timer("tmrNextFlasher"), &QTimer::timeout, this, [] { NextFlasherTick(); });
    connect(Timer("tmrOpenUpNextFrame"), &QTimer::timeout, this, [] { OpenUpNextFrameTick(); });
    connect(Timer("tmrCrawl"), &QTimer::timeout, this, [] { CrawlTick(); });
}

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
        if (Clock().ClockHalted) engine::ResetBout();
        break;
    case 5: engine::ToggleMute(); break;
    case 6: engine::NextCardRight(); break;
    case 7: engine::RemoveTouchRight(); break;
    case 8: engine::AddTouchRight(); break;
    default: break;
    }
}

void Scoreboard::PeriodDown(int number, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    FormatOptions f = Settings().Format();
    auto selectDe = [&f](DeFormat format) {
        f.De = format;
        Settings().SetFormat(f);
    };
    const int mode = Competition().CompetitionMode;
    if (number == 1) {
        if (mode == 3) return;
        Option("optPeriods1")->setChecked(true);
        // In a DE, "1" means a best of 3.
        if (mode == 2) selectDe(DeFormat::BestOf3);
    } else if (number == 2) {
        // A second click on "2" switches between two plain periods and youth 10.
        if (Clock().PeriodCount == 2) selectDe(f.De == DeFormat::Youth10 ? DeFormat::TwoPeriods : DeFormat::Youth10);
        Clock().PeriodCount = 2;
        Option("optPeriods2")->setText(f.De == DeFormat::Youth10 ? "Y" : "2");
        Option("optPeriods2")->setChecked(true);
    } else {
        Option("optPeriods3")->setChecked(true);
        selectDe(DeFormat::ThreePeriods);
    }
    // The engine takes the number of periods from the option now selected.
    engine::BoutView().PeriodOption = number;
    engine::SetPeriods();
}

void Scoreboard::PCardClick(bool left) {
    // The same conditions as the P-card keys: the clock halted and the board in control.
    if (!Clock().ClockHalted || !BoardFocus().BoardActive) return;
    int& level = left ? Bout().PCardLeft : Bout().PCardRight;
    level = level + 1 > 4 ? 0 : level + 1;
    ShowPCardIndicators();
    Registered().SnapshotBoutStatus();
}

void Scoreboard::MouseWheel(int rotation) {
    auto* selector = Slider("sldCmdSel");
    int value = selector->value();
    // Steps that come before the key poll has wrapped the selector continue from the wrapped
    // place, so the value never leaves 0..10.
    if (value >= 10) value = 1;
    else if (value <= 0) value = 9;
    selector->setValue(rotation < 0 ? value - 1 : value + 1);
}

void Scoreboard::SetCommandSelector(int value) { Slider("sldCmdSel")->setValue(std::clamp(value, 0, 10)); }
int Scoreboard::CommandSelector() const { return Slider("sldCmdSel")->value(); }
void Scoreboard::FocusCommandSelector() { Slider("sldCmdSel")->setFocus(Qt::OtherFocusReason); }

void Scoreboard::ShowHighlight(int index) {
    for (int i = 0; i < 9; ++i) Shape(QString("Highlight(%1)").arg(i))->setVisible(i == index);
}

void Scoreboard::ShowScores() {
    Label("lblScore_Left")->setText(QString::number(Bout().ScoreLeft));
    Label("lblScore_Right")->setText(QString::number(Bout().ScoreRight));
    Label("lblMatchLeft")->setText(QString::number(Bout().MatchLeft));
    Label("lblMatchRight")->setText(QString::number(Bout().MatchRight));
}

namespace {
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
    CardBorder(Shape("shpCard_Right"), Bout().CardRight);
    CardBorder(Shape("shpCard_Left"), Bout().CardLeft);
}

void Scoreboard::ShowPriorityMarks() {
    auto* left = Label("lblPriority_Left");
    auto* right = Label("lblPriority_Right");
    switch (Bout().Priority) {
    case -1: left->SetForeColour(kCyan); right->SetForeColour(kBlack); break;
    case 1: right->SetForeColour(kCyan); left->SetForeColour(kBlack); break;
    default: left->SetForeColour(kDarkGrey); right->SetForeColour(kDarkGrey); break;
    }
}

void Scoreboard::ShowClockFromState() {
    const std::int64_t ms = std::max<std::int64_t>(0, Clock().TimeLeftMs);
    ShowClock(QString::number(ms / 60000), ":", QString("%1").arg((ms / 1000) % 60, 2, 10, QChar('0')),
              Clock().ClockHalted ? kWhite : kYellow);
}

void Scoreboard::ShowClock(const QString& mins, const QString& colon, const QString& secs, unsigned colour) {
    Label("lblMins")->setText(mins);
    Label("lblColon")->setText(colon);
    Label("lblSecs")->setText(secs);
    for (const char* n : {"lblMins", "lblColon", "lblSecs"}) Label(n)->SetForeColour(colour);
}

void Scoreboard::ShowLamps() {
    const engine::LampView view = engine::ViewOfLamps(engine::Lamps());
    auto look = [](engine::LampPicture p, LampLook touch) {
        switch (p) {
        case engine::LampPicture::Touch: return touch;
        case engine::LampPicture::OffTarget: return LampLook::OffTarget;
        default: return LampLook::Unlit;
        }
    };
    Image("imgTouchLeft")->SetPicture(LampPicture(look(view.Left, LampLook::LeftTouch)));
    Image("imgTouchRight")->SetPicture(LampPicture(look(view.Right, LampLook::RightTouch)));
    Label("lblLeftName")->SetForeColour(view.LeftNameColour);
    Label("lblRightName")->SetForeColour(view.RightNameColour);
    Shape("shpLeftSBC")->SetFillColour(view.LeftSBCFill);
    Shape("shpRightSBC")->SetFillColour(view.RightSBCFill);
    Shape("shpLeft_Blocking")->SetFillColour(view.LeftBlockingFill);
    Shape("shpLeft_Blocking")->SetBorderColour(view.LeftBlockingFill);
    Shape("shpRight_Blocking")->SetFillColour(view.RightBlockingFill);
    Shape("shpRight_Blocking")->SetBorderColour(view.RightBlockingFill);
}

void Scoreboard::ShowWeapon(int weapon) {
    if (weapon < 0 || weapon > 2) return;
    Button("cmdWeapon_Select")->SetPicture(weapons_[weapon]);
}

QPixmap Scoreboard::WeaponPicture(int weapon) const {
    return weapon >= 0 && weapon <= 2 ? weapons_[weapon] : QPixmap();
}

void Scoreboard::ShowSpeaker(bool muted) { Image("imgSpeaker")->SetPicture(muted ? speakerMuted_ : speaker_); }
void Scoreboard::ShowScoringDisarmed(bool visible) { Label("lblScoringDisarmed")->setVisible(visible); }
void Scoreboard::ShowLinkColour(unsigned bgr) { Button("cmdConfig")->SetBackColour(bgr); }

void Scoreboard::Refresh() {
    ShowScores();
    ShowCards();
    ShowPriorityMarks();
    ShowClockFromState();
    ShowWeapon(Bout().Weapon);
}

bool Scoreboard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Control("cmdNothing") && event->type() == QEvent::FocusIn) {
        // The parking button hands the focus straight on to the command selector.
        QTimer::singleShot(0, this, [this] { FocusCommandSelector(); });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool onWindow = watched == this;
        // Layouts without key preview see keys only while the window itself has the focus.
        if (!layout_.previewKeys && !onWindow) return false;
        if (!layout_.previewKeys && QApplication::focusWidget() && QApplication::focusWidget() != this)
            return false;
        KeyTyped(key);
        return true;
    }
    if (event->type() == QEvent::KeyRelease && (layout_.previewKeys || watched == this)) return true;
    return QWidget::eventFilter(watched, event);
}

void Scoreboard::KeyTyped(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab) {
        FocusCommandSelector();
        return;
    }
    // Only typed characters are handed on, as the window saw them.
    if (event->text().isEmpty()) return;
    if (BoardFocus().BoardActive) return;
    RestackWindows();
    ResendKey(*event);
}

void Scoreboard::closeEvent(QCloseEvent* event) {
    // Closing the board is a request to quit, refused while the clock runs.
    event->ignore();
    if (Clock().ClockHalted) QuitProgram();
}

void Scoreboard::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    MouseWheel(delta);
    event->accept();
}

void Scoreboard::focusInEvent(QFocusEvent* event) {
    focused_ = true;
    QWidget::focusInEvent(event);
}
void Scoreboard::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    QWidget::focusOutEvent(event);
}

}  // namespace kaq::board
