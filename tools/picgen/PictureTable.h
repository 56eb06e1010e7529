// The pictures the generator draws: image-button picture sets (four state
// files each) and single pictures such as the message-box icons.
#pragma once

#include "Glyphs.h"

#include <QColor>
#include <span>

// How a button picture set is shaped; the shape decides the size and where the
// glyph sits so that it stays clear of the caption the windows lay over it.
enum class ButtonShape {
    MenuTile, // menu-bar slot, 167:102; caption in the lower part, glyph above it
    Bar,      // ordinary button, 182:57; caption from 0.2 of the width, glyph left of it
    Square,   // caption-less button; glyph centred
    Tool,     // small caption-less button beside a list or a number box; glyph centred
    CheckBox, // image check box; the glyph is the box itself
};

enum class Accent {
    Blue,
    Green,
    Red
};

struct ButtonPicture {
    const char* name; // base name; the four files are name + "_Pull.png" ...
    ButtonShape shape;
    Glyph glyph;
    Accent accent;
    bool marked = false; // drawn with a highlighted face (the selected line button)
};

struct SinglePicture {
    const char* file; // file name; its extension (.png, .bmp ...) picks the format
    int width;
    int height;
    Glyph glyph;
    bool indexed = false; // 8 bits per pixel on white, as the report pages take the logo
};

std::span<const ButtonPicture> ButtonPictures();
std::span<const SinglePicture> SinglePictures();
