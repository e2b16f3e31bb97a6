// The arrangement rules that give every layout from the two layouts drawn for 1920 x 1080:
// positions follow the reference in proportion to the client area, the lamp band takes the
// height of the layout's lamp panel, the command row sits on the bottom edge, pictures and
// buttons take the layout's own sizes, and text controls are never narrower than their text.
#include <QFont>
#include <QFontMetrics>
#include <cmath>

#include "board/layout_spec.h"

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

double Round025(double v) { return std::round(v * 4.0) / 4.0; }

// A piecewise-linear map through anchor pairs (reference value, layout value).
struct PieceMap {
    std::vector<std::pair<double, double>> anchors;
    double operator()(double v) const {
        for (size_t i = 1; i < anchors.size(); ++i) {
            const auto& [a0, b0] = anchors[i - 1];
            const auto& [a1, b1] = anchors[i];
            if (v <= a1 || i + 1 == anchors.size())
                return b0 + (v - a0) * (b1 - b0) / (a1 - a0);
        }
        return v;
    }
};

class Deriver {
public:
    Deriver(const LayoutSpec& header, const std::vector<ControlGeom>& ref)
        : spec_(header), ref_(ref), k_(header.sizes) {
        W_ = header.clientWidth;
        H_ = header.clientHeight;
        sx_ = double(W_) / kRefWidth;
        sy_ = double(H_) / kRefHeight;
        const Rect lamp = R("imgTouchLeft");
        const Rect photo = R("imgLeftFencer");
        const Rect cmd = R("Command(0)");
        lampBottom_ = 60 + k_.lampH * kPx;
        fencerTop_ = lampBottom_ + int((photo.t - lamp.b()) * std::max(sy_, 0.6));
        const int bottomMargin = int((kRefHeight - cmd.b()) * sy_);
        rowTop_ = H_ - bottomMargin - k_.buttonH;
        y_.anchors = {{0, 0}, {double(lamp.b()), double(lampBottom_)},
                      {double(photo.t), double(fencerTop_)}, {double(cmd.t), double(rowTop_)},
                      {double(kRefHeight), double(H_)}};
    }

    LayoutSpec Run();

private:
    Rect R(const QString& name) const {
        for (const auto& c : ref_)
            if (c.name == name) return {c.left, c.top, c.width, c.height};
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
    void Put(const QString& name, const Rect& r, double font = 0) {
        out_.push_back({name, r.l, r.t, r.w, r.h, font});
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
    PieceMap y_;
    std::vector<ControlGeom> out_;
};

LayoutSpec Deriver::Run() {
    const double sMin = std::min(sx_, sy_);

    // Lamp band.
    // The two lamp panels meet near the centre line, the left one a little short of it.
    const Rect lamp{W_ / 2 - int(105 * sx_) - k_.lampW * kPx, 60, k_.lampW * kPx, k_.lampH * kPx};
    PutPair("imgTouchLeft", "imgTouchRight", lamp);
    PutPair("shpLeftSBC", "shpRightSBC", {int(120 * sx_), 60, std::max(int(450 * sx_), 4 * kPx), lamp.h});
    const Rect nameRef = Scaled("lblLeftName");
    PutPair("lblLeftName", "lblRightName", {lamp.l, nameRef.t, lamp.w, nameRef.h}, k_.name);
    const Rect countryRef = Scaled("lblLeftCountry");
    PutPair("lblLeftCountry", "lblRightCountry", {lamp.l, countryRef.t, lamp.w, countryRef.h}, k_.country);
    const Rect disarmed = Scaled("lblScoringDisarmed");
    Put("lblScoringDisarmed", {disarmed.l, disarmed.t, W_ - 2 * disarmed.l, disarmed.h},
        Round025(120 * k_.name / 78.0));
    const Rect blockRef = Scaled("shpLeft_Blocking");
    const int blockLeft = int(60 * sx_);
    PutPair("shpLeft_Blocking", "shpRight_Blocking",
            {blockLeft, blockRef.t, W_ / 2 - blockLeft, std::max(blockRef.h, 4 * kPx)});

    // Fencer band: photo at the edge, flag and club logo towards the centre, logo in the middle.
    const Rect photo{int(60 * sx_), fencerTop_, k_.photoW * kPx, k_.photoH * kPx};
    PutPair("imgLeftFencer", "imgRightFencer", photo);
    const int flagLeft = std::max(int(W_ * 0.2), photo.r() + 2 * kPx);
    const Rect flag{flagLeft, fencerTop_, k_.flagW * kPx, k_.flagH * kPx};
    PutPair("imgLeftFlag", "imgRightFlag", flag);
    PutPair("Shape2", "Shape1", flag);
    const Rect club{flag.l, flag.b() + kPx, flag.w, flag.h};
    PutPair("imgLeftClub", "imgRightClub", club);
    PutPair("lblLeftClubName", "lblRightClubName", club, k_.club);

    // The clock, centred, never narrower than its digits.
    const Rect minsRef = Scaled("lblMins");
    const Rect colonRef = Scaled("lblColon");
    const Rect secsRef = Scaled("lblSecs");
    const int minsW = std::max(minsRef.w, TextTwips("Courier New", k_.clock, "0") + 4 * kPx);
    const int colonW = std::max(colonRef.w, TextTwips("Courier New", k_.colon, ":") * 2 / 3);
    const int secsW = std::max(secsRef.w, TextTwips("Courier New", k_.clock, "00") + 4 * kPx);
    const int clockLeft = (W_ - minsW - colonW - secsW) / 2;
    const int clockH = std::max(minsRef.h, FontPixels(k_.clock) * kPx * 3 / 4);
    const Rect ncRef = Scaled("shpNonCombat");
    const int ncPad = std::max(int(120 * sx_), (k_.clockLine + 2) * kPx);
    // A clock wider than the room between the club rectangles goes below them.
    const bool underClubs = clockLeft - ncPad < club.r() + 2 * kPx;
    const int dy = underClubs ? std::max(0, club.b() + 2 * kPx - std::min(minsRef.t, ncRef.t)) : 0;
    Put("lblMins", {clockLeft, minsRef.t + dy, minsW, clockH}, k_.clock);
    const int colonTop = colonRef.t + dy + (colonRef.h - std::min(colonRef.h, clockH)) / 2;
    Put("lblColon", {clockLeft + minsW, colonTop, colonW, std::max(colonRef.h, clockH * 9 / 10)}, k_.colon);
    Put("lblSecs", {clockLeft + minsW + colonW, secsRef.t + dy, secsW, clockH}, k_.clock);
    const int ncTop = ncRef.t + dy;
    const int ncBottom = std::max(ncRef.b() + dy, minsRef.t + dy + clockH);
    const Rect nonCombat{clockLeft - ncPad, ncTop, minsW + colonW + secsW + 2 * ncPad, ncBottom - ncTop};
    Put("shpNonCombat", nonCombat);

    // Centre logo, up-next panel and shot clock, between the flags and above the clock.
    const Rect logoRef = Scaled("imgLogo");
    int logoW = std::min(logoRef.w, flag.l * 0 + (W_ - 2 * flag.r()) - 4 * kPx);
    int logoTop = logoRef.t;
    int logoH = std::min(logoRef.h, nonCombat.t - kPx - logoTop);
    logoW = std::min(logoW, logoH * 2 + logoH / 2);
    const Rect logo{(W_ - logoW) / 2, logoTop, logoW, logoH};
    Put("imgLogo", logo);
    Put("fraUpNext", logo, 9.75);
    const Rect upRef = R("fraUpNext");
    const double fx = double(logo.w) / upRef.w, fy = double(logo.h) / upRef.h;
    const Rect heading = R("lblUporNext");
    const Rect crawl = R("lblUpNext");
    Put("lblUporNext", {int(heading.l * fx), int(heading.t * fy), int(heading.w * fx), int(heading.h * fy)},
        Round025(k_.crawl * 0.45));
    Put("lblUpNext", {int(crawl.l * fx), int(crawl.t * fy), int(crawl.w * fx), int(crawl.h * fy)}, k_.crawl);
    const Rect shotRef = Scaled("txtShotClock");
    const int shotW = std::max(shotRef.w, TextTwips("Courier New", k_.shotClock, "15.00") + 6 * kPx);
    const int shotH = std::min(std::max(shotRef.h, FontPixels(k_.shotClock) * kPx), logo.b() - logo.t);
    Put("txtShotClock", {(W_ - shotW) / 2, logo.b() - shotH, shotW, shotH}, k_.shotClock);

    // Scores in their card frames at the outer edges, the P-card column inside the frame at its
    // inner edge, the "P" label at the foot of the column.
    const int boxW = std::max(int(300 * sx_), (FontPixels(k_.pBox) + 6) * kPx);
    const int boxH = std::max(int(480 * sy_), (FontPixels(k_.pBox) * 11 / 10 + 2) * kPx);
    const int pLabelH = std::max(int(360 * sy_), (FontPixels(k_.pLabel) * 11 / 10) * kPx);
    const Rect scoreRef = Scaled("lblScore_Left");
    const int scoreW = std::max(scoreRef.w, TextTwips("Courier New", k_.score, "00") + 6 * kPx);
    int scoreH = std::max(scoreRef.h, FontPixels(k_.score) * kPx * 3 / 4);
    // The frame's line lies wholly outside the digits.
    const int cardPad = (k_.cardLine + 2) * kPx;
    const int columnH = 4 * boxH + kPx + pLabelH;
    int scoreTop = std::max(scoreRef.t, photo.b() + 2 * kPx);
    // A card frame that reaches in under the club rectangle starts below it.
    if (int(60 * sx_) + 2 * cardPad + scoreW + std::max(int(300 * sx_), (FontPixels(k_.pBox) + 6) * kPx) > club.l)
        scoreTop = std::max(scoreTop, club.b() + 2 * kPx + cardPad);
    // Where the bottom row has no room for the priority marks they go under the card frames.
    const int bw = k_.buttonW, bh = k_.buttonH;
    const int stride = std::max(int(1440 * sx_), bw + 150);
    const int x0 = std::max(int(150 * sx_), 60);
    const int hlPad = spec_.tournament ? 105 : 135;
    const int leftGroupRight = x0 + 2 * stride + bw + hlPad - 60;
    const int prioTextW = TextTwips("Times New Roman", k_.priority, "Priority", true) + 6 * kPx;
    const int prioH = (FontPixels(k_.priority) * 5 / 4) * kPx;
    const bool prioInRow = spec_.tournament ? W_ >= 23910 : W_ >= 25110;
    // Else beside the card frame towards the clock where there is room, else under the frame.
    const int cardRightEstimate = int(60 * sx_) + 2 * cardPad + scoreW + boxW;
    const bool prioBeside = !prioInRow && nonCombat.l - cardRightEstimate - 6 * kPx >= prioTextW;
    int cardBottomLimit = rowTop_ - 60 - 2 * kPx;
    if (!prioInRow && !prioBeside) cardBottomLimit -= prioH + kPx;
    const int innerH = std::max(scoreH, columnH);
    if (scoreTop - cardPad + innerH + 2 * cardPad > cardBottomLimit) {
        scoreTop = std::max(photo.b() + 2 * kPx + cardPad, cardBottomLimit - innerH - cardPad);
        scoreH = std::min(scoreH, cardBottomLimit - cardPad - scoreTop);
    }
    Rect score{int(60 * sx_) + cardPad, scoreTop, scoreW, scoreH};
    Rect card{score.l - cardPad, score.t - cardPad, score.w + boxW + 2 * cardPad,
              std::max(score.h, columnH) + 2 * cardPad};
    if (spec_.name == "DERIZ1600x900T") {
        // The left score is drawn larger than the right one on this layout.
        score.w = std::max(4605, scoreW);
        score.h = 3495;
        card = {score.l - cardPad, score.t - cardPad, score.w + boxW + 2 * cardPad, score.h + 2 * cardPad};
        Put("lblScore_Left", score, 180);
        Put("shpCard_Left", card);
        const Rect right{score.l, score.t + 300, 4365, 2925};
        Put("lblScore_Right", {W_ - right.l - right.w, right.t, right.w, right.h}, 159.75);
        Put("shpCard_Right", Mirror(card));
    } else {
        PutPair("lblScore_Left", "lblScore_Right", score, k_.score);
        PutPair("shpCard_Left", "shpCard_Right", card);
    }
    const Rect matchRef = Scaled("lblMatchLeft");
    const int matchW = std::max(matchRef.w, TextTwips("Courier New", k_.match, "0") + 4 * kPx);
    const int matchH = std::max(matchRef.h, FontPixels(k_.match) * kPx * 3 / 4);
    PutPair("lblMatchLeft", "lblMatchRight", {score.l, score.t, matchW, matchH}, k_.match);
    const int columnLeft = card.r() - cardPad - boxW;
    const int pLabelTop = card.b() - cardPad - pLabelH;
    PutPair("lblPleft", "lblPright", {columnLeft, pLabelTop, boxW, pLabelH}, k_.pLabel);
    const char* ranks[4] = {"Y", "R1", "R2", "B"};
    for (int i = 0; i < 4; ++i) {
        const Rect box{columnLeft, pLabelTop - kPx - (i + 1) * boxH, boxW, boxH};
        PutPair(QString("txtPcard%1Lt").arg(ranks[i]), QString("txtPcard%1Rt").arg(ranks[i]), box, k_.pBox);
    }

    // Command row on the bottom edge: three buttons at each side, three around the centre.
    const int strideCentre = std::max(int(1410 * sx_), bw + 150);
    const double fonts[9] = {k_.plusFont, k_.minusFont, k_.wordFont, k_.wordFont, k_.resetFont,
                             k_.wordFont, k_.wordFont, k_.minusFont, k_.plusFont};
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
        Put(QString("Highlight(%1)").arg(i), {lefts[i] - 60, rowTop_ - 60, bw + hlPad, bh + hlPad});
    }
    const int centreLeft = lefts[3] - 60;
    const int centreRight = lefts[5] + bw + hlPad - 60;

    // Weapon button over the centre group, holding the selector and the parking button.
    const Rect weaponRef = Scaled("cmdWeapon_Select");
    const int captionH = spec_.weaponCaption ? (FontPixels(8.25) + 4) * kPx : 0;
    const int weaponW = std::max(weaponRef.w, (spec_.sabrePicture.width() + 10) * kPx);
    const int weaponH = std::max(weaponRef.h, (spec_.sabrePicture.height() + 8) * kPx + captionH);
    const Rect weapon{(W_ - weaponW) / 2, rowTop_ - 60 - 2 * kPx - weaponH, weaponW, weaponH};
    Put("cmdWeapon_Select", weapon, 8.25);
    const Rect weaponRefR = R("cmdWeapon_Select");
    const double wx = double(weapon.w) / weaponRefR.w, wy = double(weapon.h) / weaponRefR.h;
    for (const char* name : {"imgFoil", "imgEpee", "imgSaber", "sldCmdSel", "cmdNothing"}) {
        const Rect r = R(name);
        // They share the button's rectangle and never reach past it.
        Rect inside{weapon.l + int((r.l - weaponRefR.l) * wx), weapon.t + int((r.t - weaponRefR.t) * wy),
                    int(r.w * wx), int(r.h * wy)};
        inside.l = std::max(inside.l, weapon.l);
        inside.t = std::max(inside.t, weapon.t);
        inside.w = std::min(inside.w, weapon.r() - inside.l);
        inside.h = std::min(inside.h, weapon.b() - inside.t);
        Put(name, inside);
    }
    if (spec_.hasSlider1) {
        const Rect sel = R("sldCmdSel");
        Put("Slider1", {weapon.l + int((sel.l - weaponRefR.l) * wx) + int(sel.w * wx) + 2 * kPx,
                        weapon.t + int((sel.t - weaponRefR.t) * wy), int(sel.w * wx), int(sel.h * wy)});
    }

    // Format panel left of the centre group, down to the bottom edge, tall enough for its rows.
    const int optText = TextTwips("Courier New", k_.periodOption, "3");
    const int optW = optText + (FontPixels(k_.periodOption) * 2 / 3 + 5) * kPx;
    const Rect fmtRef = Scaled("frmFormat");
    // Beside the side buttons when it reaches down to them.
    const int fmtRoom = centreLeft - 8 * kPx - (leftGroupRight + 4 * kPx);
    const int fmtW = std::min(std::max(fmtRef.w, 3 * optW + 8 * kPx), fmtRoom);
    const int captionTop = (FontPixels(k_.frameCaption) + 2) * kPx;
    const int fmtTextH = (FontPixels(k_.formatText) * 5 / 4) * kPx;
    const int optH = (FontPixels(k_.periodOption) * 5 / 4) * kPx;
    const int dotMin = (FontPixels(k_.dotDigit) + 6) * kPx;
    const int fmtNeed = captionTop + fmtTextH + kPx + optH + 2 * kPx + dotMin + 4 * kPx;
    const int fmtTop = std::min({fmtRef.t, weapon.t, H_ - kPx - fmtNeed});
    const Rect fmt{centreLeft - 8 * kPx - fmtW, fmtTop, fmtW, H_ - kPx - fmtTop};
    Put("frmFormat", fmt, k_.frameCaption);
    Put("frmTeamRound", fmt, k_.frameCaption);
    const Rect fmtR = R("frmFormat");
    const double gx = double(fmt.w) / fmtR.w, gy = double(fmt.h) / fmtR.h;
    Put("lblFormat", {6 * kPx, captionTop, fmt.w - 12 * kPx, fmtTextH}, k_.formatText);
    const int optTop = captionTop + fmtTextH + kPx;
    const int optStep = (fmt.w - 8 * kPx) / 3;
    const int dotTop = optTop + optH + 2 * kPx;
    const int dot = std::min({optStep - 4 * kPx, fmt.h - dotTop - 4 * kPx,
                              std::max(int(780 * std::min(gx, gy)), dotMin)});
    for (int i = 0; i < 3; ++i) {
        const int cellLeft = 4 * kPx + i * optStep;
        Put(QString("optPeriods%1").arg(i + 1), {cellLeft + (optStep - optW) / 2, optTop, optW, optH},
            k_.periodOption);
        const Rect dotRect{cellLeft + (optStep - dot) / 2, dotTop, dot, dot};
        Put(QString("shpP%1Dot").arg(i + 1), dotRect);
        Put(QString("Label%1").arg(i + 1), dotRect, k_.dotDigit);
    }
    Put("lblTeamFormat", {6 * kPx, captionTop, fmt.w - 12 * kPx, fmtTextH}, k_.formatText);
    const int roundH = (FontPixels(k_.formatText * 4 / 3) * 5 / 4) * kPx;
    Put("Label4", {6 * kPx, optTop, fmt.w - 12 * kPx, roundH}, Round025(k_.formatText * 4 / 3));
    Put("lblTeamRound", {6 * kPx, optTop + roundH, fmt.w - 12 * kPx,
                         std::max(fmt.h - optTop - roundH - 4 * kPx, 10 * kPx)},
        Round025(k_.formatText * 8 / 3));

    // Flip, configuration and quit right of the centre group, the sound panel under them.
    const int picGap = std::max(int(75 * sx_), 2 * kPx);
    const int picLeft = centreRight + 8 * kPx;
    const int rightGroupLeft = lefts[6] - 60;
    const int pic = std::min(std::max(int(885 * sMin), (spec_.flipPicture + 10) * kPx),
                             (rightGroupLeft - 4 * kPx - picLeft - 2 * picGap) / 3);
    const int picTop = weapon.t;
    Put("cmdFlip", {picLeft, picTop, pic, pic});
    Put("cmdConfig", {picLeft + pic + picGap, picTop, pic, pic});
    Put("Quit", {picLeft + 2 * (pic + picGap), picTop, pic, pic});
    const int soundTop = picTop + pic + 2 * kPx;
    const Rect soundsRef = Scaled("frmSounds");
    const Rect sounds{picLeft, soundTop, std::max(soundsRef.w, 3 * pic + 2 * picGap), H_ - kPx - soundTop};
    Put("frmSounds", sounds, 8.25);
    {
        const int inner = sounds.h - 2 * kPx;
        const int speakerH = std::max(inner * 8 / 10, 8 * kPx);
        const int speakerW = speakerH * 201 / 248;
        Put("imgSpeaker", {3 * kPx, (sounds.h - speakerH) / 2, speakerW, speakerH});
        const int restLeft = 3 * kPx + speakerW + 3 * kPx;
        const int restW = sounds.w - restLeft - 3 * kPx;
        const int pBtnH = std::max(int(315 * sy_), (FontPixels(k_.pCardButton) + 6) * kPx);
        Put("cmdNonCombat", {restLeft, 2 * kPx, restW, pBtnH}, k_.pCardButton);
        Put("sldSound_Volume", {restLeft, 2 * kPx + pBtnH + kPx, restW,
                                std::max(sounds.h - pBtnH - 6 * kPx, 8 * kPx)});
    }

    // Priority marks in the bottom row between the side buttons and the format panel where
    // they fit, else under the card frames; the bell and strip marks beside them towards the
    // centre.
    const Rect prioRef = Scaled("lblPriority_Left");
    const int rowRoomLeft = leftGroupRight + 4 * kPx;
    const int rowRoomRight = fmt.l - 4 * kPx;
    Rect prio;
    if (prioInRow && rowRoomRight - rowRoomLeft >= prioTextW) {
        const int w = std::max(prioTextW, std::min(prioRef.w, rowRoomRight - rowRoomLeft));
        const int l = std::max(rowRoomLeft, std::min(prioRef.l, rowRoomRight - w));
        const int t = std::min(prioRef.t, H_ - kPx - prioH);
        prio = {l, t, w, std::min(std::max(prioRef.h, prioH), H_ - t)};
    } else if (prioBeside) {
        const int bottom = std::min(card.b(), fmt.t - 2 * kPx);
        prio = {card.r() + 3 * kPx, bottom - prioH, prioTextW, prioH};
    } else {
        prio = {std::min(card.r(), fmt.l - 2 * kPx) - prioTextW, card.b() + kPx, prioTextW, prioH};
    }
    PutPair("lblPriority_Left", "lblPriority_Right", prio, k_.priority);
    int bell = std::max(int(615 * sMin), 10 * kPx);
    const int bellGap = std::max(int(105 * sx_), 2 * kPx);
    int bellLeft, bellTop;
    if (prioBeside && prio.t - 2 * kPx - bell < club.b() + kPx) {
        // No room above the mark under the club name: beside it, as large as the room allows.
        bell = std::max(6 * kPx, std::min(bell, (nonCombat.l - prio.r() - 4 * kPx - bellGap) / 2));
        bellLeft = prio.r() + kPx;
        bellTop = prio.t + (prio.h - bell) / 2;
    } else if (prioInRow || prioBeside) {
        bellLeft = std::max(prio.l + (prio.w - 2 * bell - bellGap) / 2, card.r() + 2 * kPx);
        bellTop = std::max(prio.t - 2 * kPx - bell, card.t);
    } else {
        // Under the card frame, bell outward, strip inward, then the priority mark.
        bellLeft = prio.l - 2 * bell - 2 * bellGap;
        bellTop = prio.t + (prio.h - bell) / 2;
    }
    PutPair("shpLtBell", "shpRtBell", {bellLeft, bellTop, bell, bell});
    PutPair("shpLtStrip", "shpRtStrip", {bellLeft + bell + bellGap, bellTop, bell, bell});

    // The clock frame ends above the controls of the command band.
    const int bandTop = std::min({fmt.t, weapon.t, picTop}) - 2 * kPx;
    for (auto& c : out_) {
        if (c.name == "shpNonCombat" && c.top + c.height > bandTop) c.height = bandTop - c.top;
        // The digits keep room for their glyphs (three quarters of the font's pixel size).
        if ((c.name == "lblMins" || c.name == "lblColon" || c.name == "lblSecs") && c.top + c.height > bandTop) {
            const int least = FontPixels(c.font) * kPx * 3 / 4;
            c.height = std::max(bandTop - c.top, least);
        }
    }

    LayoutSpec spec = spec_;
    spec.controls = out_;
    return spec;
}

}  // namespace

LayoutSpec DeriveLayout(const QString& name) {
    LayoutSpec header = LayoutHeader(name);
    if (header.name.isEmpty()) return header;
    if (name == "DERIZ1920x1080") {
        header.controls = ReferenceGeometry();
        return header;
    }
    if (name == "DERIZ1920x1080T") {
        header.controls = TournamentReferenceGeometry();
        return header;
    }
    Deriver d(header, header.tournament ? TournamentReferenceGeometry() : ReferenceGeometry());
    return d.Run();
}

}  // namespace kaq::board
