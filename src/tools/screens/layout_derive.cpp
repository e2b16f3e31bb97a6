// The arrangement rules that give every layout from the two layouts drawn for 1920 x 1080:
// positions follow the reference in proportion to the client area, the lamp band takes the
// height of the layout's lamp panel, the command row sits on the bottom edge, pictures and
// buttons take the layout's own sizes, and text controls are never narrower than their text.
#include "tools/screens/layout_derive.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace kaq::board {
namespace {

constexpr int kRefWidth = 28665;
constexpr int kRefHeight = 15270;
constexpr int kPx = 15;

struct Rect {
    int l = 0, t = 0, w = 0, h = 0;
    int r() const { return l + w; }
    int b() const { return t + h; }
};

int TextTwips(const char* family, double points, const QString& text, bool italic = false) {
    QFont font(family);
    font.setPixelSize(FontPixels(points));
    font.setBold(true);
    font.setItalic(italic);
    return QFontMetrics(font).horizontalAdvance(text) * kPx;
}

// The least height of a label that draws any digit of that font, vertically centred, with the
// glyphs wholly inside it: the line box is taller than the digits, so a label as short as the
// font's size would push them past its top edge.
int GlyphTwips(const char* family, double points) {
    QFont font(family);
    font.setPixelSize(FontPixels(points));
    font.setBold(true);
    const QFontMetrics fm(font);
    const QRect ink = fm.tightBoundingRect("0123456789:");
    const int above = fm.height() - 2 * (fm.ascent() + ink.top());
    const int below = 2 * (fm.ascent() + ink.bottom()) - fm.height() + 2;
    return (std::max(above, below) + 2) * kPx;
}

double Round025(double v) {
    return std::round(v * 4.0) / 4.0;
}

// A piecewise-linear map through anchor pairs (reference value, layout value).
struct PieceMap {
    std::vector<std::pair<double, double>> anchors;
    double operator()(double v) const {
        for (size_t i = 1; i < anchors.size(); ++i) {
            const auto& [a0, b0] = anchors[i - 1];
            const auto& [a1, b1] = anchors[i];
            if (v <= a1 || i + 1 == anchors.size()) return b0 + (v - a0) * (b1 - b0) / (a1 - a0);
        }
        return v;
    }
};

class Deriver {
public:
    Deriver(const LayoutSpec& header, const std::vector<ControlGeom>& ref)
        : spec_(header), ref_(ref), k_(header.Sizes) {
        W_ = header.ClientWidth;
        H_ = header.ClientHeight;
        sx_ = double(W_) / kRefWidth;
        sy_ = double(H_) / kRefHeight;
        const Rect lamp = R("imgTouchLeft");
        const Rect photo = R("imgLeftFencer");
        const Rect cmd = R("Command(0)");
        lampBottom_ = 60 + k_.LampH * kPx;
        fencerTop_ = lampBottom_ + int((photo.t - lamp.b()) * std::max(sy_, 0.6));
        hlPad_ = header.Tournament ? 105 : 135;
        // The highlight frames reach below the buttons and stay inside the window.
        const int bottomMargin = std::max(int((kRefHeight - cmd.b()) * sy_), hlPad_ - 60 + kPx);
        rowTop_ = H_ - bottomMargin - k_.ButtonH;
        y_.anchors = {{0, 0},
                      {double(lamp.b()), double(lampBottom_)},
                      {double(photo.t), double(fencerTop_)},
                      {double(cmd.t), double(rowTop_)},
                      {double(kRefHeight), double(H_)}};
    }

    LayoutSpec Run();

private:
    Rect R(const QString& name) const {
        for (const auto& c : ref_)
            if (c.Name == name) return {c.Left, c.Top, c.Width, c.Height};
        return {};
    }
    // The reference rectangle carried over in proportion.
    Rect Scaled(const QString& name) const {
        const Rect r = R(name);
        const int top = int(y_(r.t));
        return {int(r.l * sx_), top, int(r.w * sx_), int(y_(r.b())) - top};
    }
    int Y(double refY) const { return int(y_(refY)); }
    Rect Mirror(const Rect& r) const { return {W_ - r.l - r.w, r.t, r.w, r.h}; }
    void Put(const QString& name, const Rect& r, double font = 0) { out_.push_back({name, r.l, r.t, r.w, r.h, font}); }
    // A control inside a frame: it takes no room on the window.
    void PutIn(const QString& name, const Rect& r, double font = 0) {
        Put(name, r, font);
        inFrame_.push_back(name);
    }
    // No control on the window lies within two pixels of r or of its mirror image, and r lies
    // in the left half of the window.
    bool Free(const Rect& r) const {
        if (r.l < 0 || r.t < 0 || r.r() > W_ / 2 || r.b() > H_) return false;
        const int g = 2 * kPx;
        for (const Rect& q : {r, Mirror(r)})
            for (const auto& c : out_) {
                // The cheap overlap test first: the search calls this for every pixel.
                if (!(q.l - g < c.Left + c.Width && c.Left < q.r() + g && q.t - g < c.Top + c.Height &&
                      c.Top < q.b() + g))
                    continue;
                if (c.Name == "lblScoringDisarmed" ||
                    std::find(inFrame_.begin(), inFrame_.end(), c.Name) != inFrame_.end())
                    continue;
                return false;
            }
        return true;
    }
    // The first free place for a w x h rectangle, trying rows from y0 to y1 and in each row
    // columns from x0 to x1, pixel by pixel, either way.
    bool FindFree(int w, int h, int x0, int x1, int y0, int y1, Rect* found) const {
        const int stepX = x1 >= x0 ? kPx : -kPx, stepY = y1 >= y0 ? kPx : -kPx;
        for (int y = y0; stepY > 0 ? y <= y1 : y >= y1; y += stepY)
            for (int x = x0; stepX > 0 ? x <= x1 : x >= x1; x += stepX)
                if (Free({x, y, w, h})) {
                    *found = {x, y, w, h};
                    return true;
                }
        return false;
    }
    void PutPair(const QString& left, const QString& right, const Rect& r, double font = 0) {
        Put(left, r, font);
        Put(right, Mirror(r), font);
    }

    LayoutSpec spec_;
    const std::vector<ControlGeom>& ref_;
    KeySizes k_;
    int W_, H_;
    double sx_, sy_;
    int lampBottom_, fencerTop_, rowTop_;
    int hlPad_;
    std::vector<QString> inFrame_;
    PieceMap y_;
    std::vector<ControlGeom> out_;
};

LayoutSpec Deriver::Run() {
    const double sMin = std::min(sx_, sy_);

    // Lamp band.
    // The two lamp panels meet near the centre line, the left one a little short of it.
    const Rect lamp{W_ / 2 - int(105 * sx_) - k_.LampW * kPx, 60, k_.LampW * kPx, k_.LampH * kPx};
    PutPair("imgTouchLeft", "imgTouchRight", lamp);
    PutPair("shpLeftSBC", "shpRightSBC", {int(120 * sx_), 60, std::max(int(450 * sx_), 4 * kPx), lamp.h});
    const Rect nameRef = Scaled("lblLeftName");
    PutPair("lblLeftName", "lblRightName", {lamp.l, nameRef.t, lamp.w, nameRef.h}, k_.Name);
    const Rect countryRef = Scaled("lblLeftCountry");
    PutPair("lblLeftCountry", "lblRightCountry", {lamp.l, countryRef.t, lamp.w, countryRef.h}, k_.Country);
    const Rect disarmed = Scaled("lblScoringDisarmed");
    Put("lblScoringDisarmed", {disarmed.l, disarmed.t, W_ - 2 * disarmed.l, disarmed.h},
        Round025(120 * k_.Name / 78.0));
    const Rect blockRef = Scaled("shpLeft_Blocking");
    const int blockLeft = int(60 * sx_);
    PutPair("shpLeft_Blocking", "shpRight_Blocking",
            {blockLeft, blockRef.t, W_ / 2 - blockLeft, std::max(blockRef.h, 4 * kPx)});

    // Fencer band: photo at the edge, flag and club logo towards the centre, logo in the middle.
    const Rect photo{int(60 * sx_), fencerTop_, k_.PhotoW * kPx, k_.PhotoH * kPx};
    PutPair("imgLeftFencer", "imgRightFencer", photo);
    const int flagLeft = std::max(int(W_ * 0.2), photo.r() + 2 * kPx);
    const Rect flag{flagLeft, fencerTop_, k_.FlagW * kPx, k_.FlagH * kPx};
    PutPair("imgLeftFlag", "imgRightFlag", flag);
    PutPair("Shape2", "Shape1", flag);
    const Rect club{flag.l, flag.b() + kPx, flag.w, flag.h};
    PutPair("imgLeftClub", "imgRightClub", club);
    PutPair("lblLeftClubName", "lblRightClubName", club, k_.Club);

    // The card frames: each score at its outer edge, the frame's line wholly outside the digits,
    // the P-card column standing on the frame's inner edge (as drawn for 1920 x 1080), the "P"
    // label at the foot of the column.
    const int boxW = std::max(int(300 * sx_), (FontPixels(k_.PBox) + 6) * kPx);
    const int boxH = std::max(int(480 * sy_), (FontPixels(k_.PBox) * 11 / 10 + 2) * kPx);
    const int pLabelH = std::max(int(360 * sy_), (FontPixels(k_.PLabel) * 11 / 10) * kPx);
    const Rect scoreRef = Scaled("lblScore_Left");
    const double scoreFont = std::max(k_.Score, k_.ScoreRight);
    const int scoreW = std::max(scoreRef.w, TextTwips("Courier New", scoreFont, "00") + 4 * kPx);
    const int cardPad = (k_.CardLine + 2) * kPx;
    const int columnH = 4 * boxH + kPx + pLabelH;
    const int cardLeft = int(60 * sx_);
    const int cardW = scoreW + 2 * cardPad;
    const int columnLeft = std::max(cardLeft + cardPad + scoreW, cardLeft + cardW - (k_.CardLine * kPx + boxW) / 2);
    // The frame with its column reaches this far in from the window's edge.
    const int cardReach = std::max(cardLeft + cardW, columnLeft + boxW);

    // Command row on the bottom edge: three buttons at each side, three around the centre.
    const int bw = k_.ButtonW, bh = k_.ButtonH;
    const int stride = std::max(int(1440 * sx_), bw + 150);
    const int strideCentre = std::max(int(1410 * sx_), bw + 150);
    const int x0 = std::max(int(150 * sx_), hlPad_ - 60 + kPx);
    const double fonts[9] = {k_.PlusFont, k_.MinusFont, k_.WordFont,  k_.WordFont, k_.ResetFont,
                             k_.WordFont, k_.WordFont,  k_.MinusFont, k_.PlusFont};
    int lefts[9];
    for (int i = 0; i < 3; ++i) {
        lefts[i] = x0 + i * stride;
        lefts[8 - i] = W_ - lefts[i] - bw;
    }
    lefts[4] = (W_ - bw) / 2;
    lefts[3] = lefts[4] - strideCentre;
    lefts[5] = lefts[4] + strideCentre;
    for (int i = 0; i < 9; ++i) {
        Put(QString("Command(%1)").arg(i), {lefts[i], rowTop_, bw, bh}, fonts[i]);
        Put(QString("Highlight(%1)").arg(i), {lefts[i] - 60, rowTop_ - 60, bw + hlPad_, bh + hlPad_});
    }
    const int leftGroupRight = lefts[2] + bw + hlPad_ - 60;
    const int centreLeft = lefts[3] - 60;
    const int centreRight = lefts[5] + bw + hlPad_ - 60;
    const int hlTop = rowTop_ - 60;

    // Weapon button over the centre group, holding the selector and the parking button.
    const Rect weaponRef = Scaled("cmdWeapon_Select");
    const int captionH = spec_.WeaponCaption ? (FontPixels(8.25) + 4) * kPx : 0;
    const int weaponW = std::max(weaponRef.w, (spec_.SabrePicture.width() + 10) * kPx);
    const int weaponH = std::max(weaponRef.h, (spec_.SabrePicture.height() + 8) * kPx + captionH);
    const Rect weapon{(W_ - weaponW) / 2, hlTop - 2 * kPx - weaponH, weaponW, weaponH};
    Put("cmdWeapon_Select", weapon, 8.25);
    const Rect weaponRefR = R("cmdWeapon_Select");
    const double wx = double(weapon.w) / weaponRefR.w, wy = double(weapon.h) / weaponRefR.h;
    for (const char* name : {"imgFoil", "imgEpee", "imgSaber", "sldCmdSel", "cmdNothing"}) {
        const Rect r = R(name);
        // They share the button's rectangle and never reach past it.
        Rect inside{weapon.l + int((r.l - weaponRefR.l) * wx), weapon.t + int((r.t - weaponRefR.t) * wy), int(r.w * wx),
                    int(r.h * wy)};
        inside.l = std::max(inside.l, weapon.l);
        inside.t = std::max(inside.t, weapon.t);
        inside.w = std::min(inside.w, weapon.r() - inside.l);
        inside.h = std::min(inside.h, weapon.b() - inside.t);
        Put(name, inside);
    }
    if (spec_.HasSlider1) {
        const Rect sel = R("sldCmdSel");
        Put("Slider1", {weapon.l + int((sel.l - weaponRefR.l) * wx) + int(sel.w * wx) + 2 * kPx,
                        weapon.t + int((sel.t - weaponRefR.t) * wy), int(sel.w * wx), int(sel.h * wy)});
    }

    // Format panel left of the centre group and of the weapon button, down to the bottom edge,
    // tall enough for its rows, never reaching the side buttons.
    const int optText = TextTwips("Courier New", k_.PeriodOption, "3");
    // Room for the option's round mark (half its height) and the digit after it.
    const int optW = optText + (FontPixels(k_.PeriodOption) * 5 / 8 + 5) * kPx;
    const Rect fmtRef = Scaled("frmFormat");
    const int bandGap = std::max(int(120 * sx_), 4 * kPx);
    const int fmtRight = std::min(centreLeft, weapon.l) - bandGap;
    // Clear of the card frames where the panel still takes its options there, so that the
    // frames reach down to the command row; else the frames end above the panel.
    const int fmtLeast = 3 * optW + 4 * kPx;
    const bool cardsBesideBand = fmtRight - (cardReach + 4 * kPx) >= fmtLeast;
    const int fmtLeftMost = std::max(leftGroupRight, cardsBesideBand ? cardReach : 0) + 4 * kPx;
    const int fmtW = std::min(std::max(fmtRef.w, fmtLeast + 4 * kPx), fmtRight - fmtLeftMost);
    const int captionTop = (FontPixels(k_.FrameCaption) + 2) * kPx;
    const int fmtTextH = (FontPixels(k_.FormatText) * 9 / 8) * kPx;
    const int optH = (FontPixels(k_.PeriodOption) * 9 / 8) * kPx;
    const int dotMin = (FontPixels(k_.DotDigit) + 4) * kPx;
    const int fmtNeed = captionTop + fmtTextH + kPx + optH + 2 * kPx + dotMin + 4 * kPx;
    // Level with the weapon button, or higher where its rows need it.
    const int fmtTop = std::min(weapon.t, H_ - kPx - fmtNeed);
    const Rect fmt{fmtRight - fmtW, fmtTop, fmtW, H_ - kPx - fmtTop};
    Put("frmFormat", fmt, k_.FrameCaption);
    Put("frmTeamRound", fmt, k_.FrameCaption);
    const Rect fmtR = R("frmFormat");
    const double gx = double(fmt.w) / fmtR.w, gy = double(fmt.h) / fmtR.h;
    PutIn("lblFormat", {6 * kPx, captionTop, fmt.w - 12 * kPx, fmtTextH}, k_.FormatText);
    const int optTop = captionTop + fmtTextH + kPx;
    const int optStep = (fmt.w - 4 * kPx) / 3;
    const int dotTop = optTop + optH + 2 * kPx;
    const int dot =
        std::min({optStep - 4 * kPx, fmt.h - dotTop - 4 * kPx, std::max(int(780 * std::min(gx, gy)), dotMin)});
    for (int i = 0; i < 3; ++i) {
        const int cellLeft = 2 * kPx + i * optStep;
        PutIn(QString("optPeriods%1").arg(i + 1), {cellLeft + (optStep - optW) / 2, optTop, optW, optH},
              k_.PeriodOption);
        const Rect dotRect{cellLeft + (optStep - dot) / 2, dotTop, dot, dot};
        PutIn(QString("shpP%1Dot").arg(i + 1), dotRect);
        PutIn(QString("Label%1").arg(i + 1), dotRect, k_.DotDigit);
    }
    PutIn("lblTeamFormat", {6 * kPx, captionTop, fmt.w - 12 * kPx, fmtTextH}, k_.FormatText);
    const int roundH = (FontPixels(k_.FormatText * 4 / 3) * 5 / 4) * kPx;
    PutIn("Label4", {6 * kPx, optTop, fmt.w - 12 * kPx, roundH}, Round025(k_.FormatText * 4 / 3));
    PutIn("lblTeamRound",
          {6 * kPx, optTop + roundH, fmt.w - 12 * kPx, std::max(fmt.h - optTop - roundH - 4 * kPx, 10 * kPx)},
          Round025(k_.FormatText * 8 / 3));

    // Flip, configuration and quit right of the centre group and of the weapon button, the
    // sound panel under them.
    const int picGap = std::max(int(75 * sx_), 2 * kPx);
    const int picLeft = std::max(centreRight, weapon.r()) + bandGap;
    const int rightGroupLeft = std::min(lefts[6] - 60, W_ - fmtLeftMost);
    const int pic = std::min(std::max(int(885 * sMin), (spec_.FlipPicture + 10) * kPx),
                             (rightGroupLeft - 4 * kPx - picLeft - 2 * picGap) / 3);
    const int picTop = weapon.t;
    Put("cmdFlip", {picLeft, picTop, pic, pic});
    Put("cmdConfig", {picLeft + pic + picGap, picTop, pic, pic});
    Put("Quit", {picLeft + 2 * (pic + picGap), picTop, pic, pic});
    const int soundTop = picTop + pic + 2 * kPx;
    const Rect soundsRef = Scaled("frmSounds");
    const int soundsW = std::min(std::max(soundsRef.w, 3 * pic + 2 * picGap), rightGroupLeft - 4 * kPx - picLeft);
    const Rect sounds{picLeft, soundTop, soundsW, H_ - kPx - soundTop};
    Put("frmSounds", sounds, 8.25);
    {
        const int inner = sounds.h - 2 * kPx;
        const int speakerH = std::max(inner * 8 / 10, 8 * kPx);
        const int speakerW = speakerH * 201 / 248;
        PutIn("imgSpeaker", {3 * kPx, (sounds.h - speakerH) / 2, speakerW, speakerH});
        const int restLeft = 3 * kPx + speakerW + 3 * kPx;
        const int restW = sounds.w - restLeft - 3 * kPx;
        const int pBtnH = std::max(int(315 * sy_), (FontPixels(k_.PCardButton) + 6) * kPx);
        PutIn("cmdNonCombat", {restLeft, 2 * kPx, restW, pBtnH}, k_.PCardButton);
        PutIn("sldSound_Volume",
              {restLeft, 2 * kPx + pBtnH + kPx, restW, std::max(sounds.h - pBtnH - 6 * kPx, 8 * kPx)});
    }
    // The controls above the command row take the middle of the band, from bandInner to its
    // mirror image, and begin at bandTop.
    const int bandTop = std::min({fmt.t, weapon.t, picTop});
    const int bandInner = std::min(fmt.l, W_ - std::max(sounds.r(), picLeft + 3 * pic + 2 * picGap));

    // The clock, centred, never narrower than its digits nor shorter than their glyphs, in its
    // frame, the frame ending above the command band and below the club rectangles it reaches.
    const Rect minsRef = Scaled("lblMins");
    const Rect colonRef = Scaled("lblColon");
    const Rect secsRef = Scaled("lblSecs");
    const int minsW = std::max(minsRef.w, TextTwips("Courier New", k_.Clock, "0") + 4 * kPx);
    const int colonW = std::max(colonRef.w, TextTwips("Courier New", k_.Colon, ":") * 2 / 3);
    const int secsW = std::max(secsRef.w, TextTwips("Courier New", k_.Clock, "00") + 4 * kPx);
    const int clockLeft = (W_ - minsW - colonW - secsW) / 2;
    const int clockH = std::max(GlyphTwips("Courier New", k_.Clock), GlyphTwips("Courier New", k_.Colon));
    const int ncPadX = std::max(int(120 * sx_), (k_.ClockLine + 2) * kPx);
    const int ncPadY = (k_.ClockLine + 2) * kPx;
    const int ncW = minsW + colonW + secsW + 2 * ncPadX;
    // Below the photo, and below the club rectangle when the frame reaches in under it; above
    // the command row, and above the command band when it reaches in under that.
    const int cardMinTop = std::max(photo.b(), cardReach > club.l - 2 * kPx ? club.b() : 0) + 2 * kPx;
    int cardMaxBottom = (cardReach > bandInner - 2 * kPx ? bandTop : hlTop) - 2 * kPx;
    const int leastInner =
        std::max({GlyphTwips("Courier New", scoreFont), columnH, spec_.Name == "DERIZ1600x900T" ? 3495 : 0});
    // The priority marks go in the bottom row on the widest layouts, else beside the card frame
    // towards the clock; where that has no room, under the frame, which leaves them that; where
    // the frame cannot spare it either, under the clock, which rises to leave them that.
    const int prioW = TextTwips("Times New Roman", k_.Priority, "Priority", true) + 6 * kPx;
    const int prioH = (FontPixels(k_.Priority) * 5 / 4) * kPx;
    const bool prioInRow =
        (spec_.Tournament ? W_ >= 23910 : W_ >= 25110) && bandInner - leftGroupRight - 4 * kPx >= prioW;
    const bool prioBeside = !prioInRow && clockLeft - ncPadX - cardReach - 4 * kPx >= prioW;
    const bool prioUnderClock =
        !prioInRow && !prioBeside && cardMaxBottom - prioH - 4 * kPx - cardMinTop < leastInner + 2 * cardPad;
    const int clockFloor = bandTop - 2 * kPx - (prioUnderClock ? prioH + 4 * kPx : 0);
    const int clockCeiling = clockLeft - ncPadX < club.r() + 2 * kPx ? club.b() + 2 * kPx : 0;
    // The frame goes all round the digits where there is room; else, as drawn for 1920 x 1080,
    // its top edge runs behind the digits and shows only at its corners.
    const int ncAbove = clockFloor - clockCeiling >= clockH + 2 * ncPadY ? ncPadY : -clockH / 8;
    const int ncH = clockH + ncAbove + ncPadY;
    const int blockAbove = std::max(ncAbove, 0);
    const int blockTop =
        std::max(clockCeiling, std::min(Y(R("shpNonCombat").t) - ncAbove, clockFloor - (blockAbove + clockH + ncPadY)));
    const int clockTop = blockTop + blockAbove;
    const int ncTop = clockTop - ncAbove;
    const Rect nonCombat{clockLeft - ncPadX, ncTop, ncW, ncH};
    Put("shpNonCombat", nonCombat);
    Put("lblMins", {clockLeft, clockTop, minsW, clockH}, k_.Clock);
    Put("lblColon", {clockLeft + minsW, clockTop, colonW, clockH}, k_.Colon);
    Put("lblSecs", {clockLeft + minsW + colonW, clockTop, secsW, clockH}, k_.Clock);

    // Centre logo, up-next panel and shot clock, between the flags and above the clock.
    const Rect logoRef = Scaled("imgLogo");
    int logoW = std::min(logoRef.w, (W_ - 2 * flag.r()) - 4 * kPx);
    const int logoTop = logoRef.t;
    const int logoH = std::min(logoRef.h, std::min(nonCombat.t, clockTop) - 2 * kPx - logoTop);
    logoW = std::min(logoW, logoH * 2 + logoH / 2);
    const Rect logo{(W_ - logoW) / 2, logoTop, logoW, logoH};
    Put("imgLogo", logo);
    Put("fraUpNext", logo, 9.75);
    const Rect upRef = R("fraUpNext");
    const double fx = double(logo.w) / upRef.w, fy = double(logo.h) / upRef.h;
    const Rect heading = R("lblUporNext");
    const Rect crawl = R("lblUpNext");
    PutIn("lblUporNext", {int(heading.l * fx), int(heading.t * fy), int(heading.w * fx), int(heading.h * fy)},
          Round025(k_.Crawl * 0.45));
    PutIn("lblUpNext", {int(crawl.l * fx), int(crawl.t * fy), int(crawl.w * fx), int(crawl.h * fy)}, k_.Crawl);
    const Rect shotRef = Scaled("txtShotClock");
    const int shotW = std::max(shotRef.w, TextTwips("Courier New", k_.ShotClock, "15.00") + 6 * kPx);
    const int shotH = std::min(std::max(shotRef.h, FontPixels(k_.ShotClock) * kPx), logo.h);
    Put("txtShotClock", {(W_ - shotW) / 2, logo.b() - shotH, shotW, shotH}, k_.ShotClock);

    // Scores in their card frames at the outer edges.
    if (!prioInRow && !prioBeside && !prioUnderClock) cardMaxBottom -= prioH + 4 * kPx;
    const int innerH = std::max(leastInner, std::min(scoreRef.h, cardMaxBottom - cardMinTop - 2 * cardPad));
    const int cardTop = std::max(cardMinTop, std::min(scoreRef.t - cardPad, cardMaxBottom - innerH - 2 * cardPad));
    const Rect card{cardLeft, cardTop, cardW, innerH + 2 * cardPad};
    PutPair("shpCard_Left", "shpCard_Right", card);
    const Rect score{card.l + cardPad, card.t + cardPad, scoreW, innerH};
    if (spec_.Name == "DERIZ1600x900T") {
        // The left score is drawn larger than the right one on this layout.
        Put("lblScore_Left", score, k_.Score);
        const Rect right{score.l, score.t + 300, score.w, std::max(2925, GlyphTwips("Courier New", k_.ScoreRight))};
        Put("lblScore_Right", Mirror(right), k_.ScoreRight);
    } else {
        PutPair("lblScore_Left", "lblScore_Right", score, k_.Score);
    }
    const Rect matchRef = Scaled("lblMatchLeft");
    const int matchW = std::max(matchRef.w, TextTwips("Courier New", k_.Match, "0") + 4 * kPx);
    const int matchH = std::max(matchRef.h, GlyphTwips("Courier New", k_.Match));
    PutPair("lblMatchLeft", "lblMatchRight", {score.l, score.t, matchW, std::min(matchH, score.h)}, k_.Match);
    const int pLabelTop = card.b() - cardPad - pLabelH;
    PutPair("lblPleft", "lblPright", {columnLeft, pLabelTop, boxW, pLabelH}, k_.PLabel);
    const char* ranks[4] = {"Y", "R1", "R2", "B"};
    for (int i = 0; i < 4; ++i) {
        const Rect box{columnLeft, pLabelTop - kPx - (i + 1) * boxH, boxW, boxH};
        PutPair(QString("txtPcard%1Lt").arg(ranks[i]), QString("txtPcard%1Rt").arg(ranks[i]), box, k_.PBox);
    }

    // Priority marks: on the widest layouts in the bottom row between the side buttons and the
    // command band, elsewhere beside the card frame towards the clock, else under the frame.
    Rect prio;
    bool placed = false;
    if (prioInRow)
        placed = FindFree(prioW, prioH, leftGroupRight + 2 * kPx, bandInner - prioW, H_ - kPx - prioH, card.b(), &prio);
    if (!placed)
        placed = FindFree(prioW, prioH, cardReach + 2 * kPx, nonCombat.l - prioW, card.b() - prioH, cardMinTop, &prio);
    if (!placed) placed = FindFree(prioW, prioH, cardReach - prioW, 0, card.b() + 2 * kPx, hlTop - prioH, &prio);
    if (!placed)
        placed = FindFree(prioW, prioH, cardReach + 2 * kPx, W_ / 2 - prioW, bandTop - 2 * kPx - prioH, nonCombat.b(),
                          &prio);
    if (!placed) prio = {cardReach + 2 * kPx, card.b() - prioH, prioW, prioH};
    PutPair("lblPriority_Left", "lblPriority_Right", prio, k_.Priority);

    // Bell and strip marks side by side, bell outward: level with the weapon button where the
    // priority marks sit in the bottom row, else above or beside the priority mark, else
    // anywhere between the card frame and the clock; smaller only where nothing else fits.
    const int bellGap = std::max(int(105 * sx_), 2 * kPx);
    Rect marks;
    placed = false;
    for (int bell = std::max(int(615 * sMin), 10 * kPx); !placed && bell >= 6 * kPx; bell -= kPx) {
        const int w = 2 * bell + bellGap;
        const int centred = prio.l + (prio.w - w) / 2;
        if (prioInRow)
            placed = FindFree(w, bell, std::max(centred, cardReach + 2 * kPx), bandInner - w,
                              weapon.t + (weapon.h - bell) / 2, weapon.t, &marks);
        if (!placed) placed = FindFree(w, bell, centred, nonCombat.l - w, prio.t - 2 * kPx - bell, cardMinTop, &marks);
        if (!placed)
            placed = FindFree(w, bell, prio.r() + 2 * kPx, nonCombat.l - w, prio.t + (prio.h - bell) / 2,
                              prio.t + (prio.h - bell) / 2, &marks);
        if (!placed)
            placed = FindFree(w, bell, cardReach + 2 * kPx, nonCombat.l - w, card.b() - bell, cardMinTop, &marks);
        if (placed) marks.w = bell;
    }
    if (!placed) marks = {prio.r() + 2 * kPx, prio.t, 6 * kPx, 6 * kPx};
    PutPair("shpLtBell", "shpRtBell", {marks.l, marks.t, marks.w, marks.w});
    PutPair("shpLtStrip", "shpRtStrip", {marks.l + marks.w + bellGap, marks.t, marks.w, marks.w});

    LayoutSpec spec = spec_;
    spec.Controls = out_;
    return spec;
}

}  // namespace

LayoutSpec DeriveLayout(const QString& name) {
    LayoutSpec header = LayoutHeader(name);
    if (header.Name.isEmpty()) return header;
    if (name == "DERIZ1920x1080") {
        header.Controls = ReferenceGeometry();
        return header;
    }
    if (name == "DERIZ1920x1080T") {
        header.Controls = TournamentReferenceGeometry();
        return header;
    }
    Deriver d(header, header.Tournament ? TournamentReferenceGeometry() : ReferenceGeometry());
    return d.Run();
}

}  // namespace kaq::board
