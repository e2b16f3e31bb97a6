#pragma once
#include <QPixmap>

#include "core/vocabulary.h"

// The board's pictures, drawn at start-up in the sizes the layouts ask for.
namespace kaq::board {

enum class LampLook { Unlit, LeftTouch, RightTouch, OffTarget };
QPixmap LampPicture(LampLook look);  // 150 x 120
// The valid-touch lamp of one side, lit or not, in the target-light style chosen on the
// defaults screen: with a triangle pointing to the middle of the board, or plain. The lit
// lamp takes the colour of that side's touch.
QPixmap TargetLampPicture(Side side, bool lit, bool triangles);  // 150 x 120
QPixmap LogoPicture();                                           // 441 x 221, blue on black
QPixmap SpeakerPicture(bool muted);                              // 201 x 248
QPixmap PlaceholderPhoto();                                      // 64 x 64
QPixmap BlankPicture(int side);                                  // all black
QPixmap WeaponPicture(Weapon weapon, QSize size);                // light drawing on black
QPixmap FlipPicture(int side);
QPixmap ConfigPicture(int side);  // orange
QPixmap QuitPicture(int side);    // grey on black

}  // namespace kaq::board
