// The drawing surface of every graph: lengths in 1/96 inch scaled to the
// device, five off-screen layers merged by colour key into a composite (or one
// caller's canvas in external canvas mode), and the graph lines it draws.
#pragma once

#include "core/graph/DrawLine.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TPIn_Histogram;
struct TPIn_Soil;

namespace talvero {

// A device rectangle by its four edges; right and bottom are the edges the
// drawing operations were given, not the last pixel inside.
struct EdgeRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const EdgeRect&) const = default;
};

} // namespace talvero

class TDraw_Graph {
public:
    enum class Layer {
        Composite,
        Background, // plot areas and bands
        Grid,
        Lines,
        Soil, // soil column, N values and markers
        Text, // frames, axis numbers, text boxes
    };

    TDraw_Graph();

    // Set-up. Sizes are device pixels; in external canvas mode the layers
    // keep their 1 x 1 size.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetResolution(double pixelsPerInch);
    void SetBackColor(std::int32_t colour);
    std::int32_t GetBackColor() const;
    // 1: every drawing operation draws on mCanvas; the layers shrink to 1 x 1.
    void SetExternalCanvas(std::uint8_t flag);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    double Resolution() const { return mResolution; }
    std::uint8_t ExternalCanvas() const { return mExternalCanvas; }

    // A length in 1/96 inch as device pixels, rounded half away from zero.
    int Scale(int v) const;
    // The horizontal extent of a and the vertical extent of b, scaled.
    talvero::EdgeRect ScaleRect(const talvero::EdgeRect& a, const talvero::EdgeRect& b) const;
    // Device pen width of a width code: 5 is the thinnest pen (0), 10 is Scale(1).
    int PenWidth(int code) const;
    // x in [a, b] mapped onto [origin, origin + length], truncated toward zero.
    static int ValueToPixel(double x, int a, int b, int origin, int length);

    // Each fills its whole layer with the background colour, also in external
    // canvas mode.
    void ClearBackLayer();
    void ClearGridLayer();
    void ClearLineLayer();
    void ClearLayer4();
    void ClearTextLayer();

    // Rectangles are (x1, y1, x2, y2) in 1/96 inch; colours 0x00BBGGRR.
    void FillRect(int x1, int y1, int x2, int y2, std::int32_t colour);
    // Lines at the multiples of step strictly between start and end.
    void DrawVertGrid(int x1, int y1, int x2, int y2, int start, int end, int step, std::int32_t colour);
    void DrawHorzGrid(int x1, int y1, int x2, int y2, int start, int end, int step, std::int32_t colour);
    // The line at lineIndex of mLines in its own colour, clipped to the
    // rectangle; invalid points break it. Any number of points.
    void DrawLine(int x1, int y1, int x2, int y2, int lineIndex, int xStart, int xEnd, int depthStart,
                  int depthEnd, int widthCode, int depthOffset);
    // Outer and inner outline; a colour equal to the background colour is left out.
    void DrawFrame(int x1, int y1, int x2, int y2, std::int32_t outerColour, std::int32_t innerColour);
    void FillFrame(int x1, int y1, int x2, int y2, std::int32_t colour);
    // Axis numbers across a horizontal axis; a number touching the one before is skipped.
    void DrawScaleX(int x1, int y1, int x2, int y2, int start, int end, int step, std::int32_t colour,
                    int fontHeight);
    // Axis numbers beside a vertical axis; numbers may overlap by a tenth of their height.
    void DrawScaleY(int x1, int y1, int x2, int y2, double start, double end, int step, std::int32_t colour,
                    int fontHeight);
    // Word-wrapped text centred vertically in the box; alignment 1 right, 2 centred, else left.
    void DrawTextBox(int x1, int y1, int x2, int y2, const QString& text, int alignment, std::int32_t colour,
                     int fontHeight);
    // Background layer, then grid, lines, soil and text leaving out the
    // background colour; the result onto the target, where the target keeps
    // its own pixels wherever the background colour shows.
    void Compose(QImage& target);
    // The same for the device rows fromRow..toRow (both included) only.
    void Compose(QImage& target, int fromRow, int toRow);
    // While set, DrawLine changes only the device rows top..bottom (both
    // included) of the lines layer, and of each line draws only the points
    // whose strokes reach those rows, each stroke as the whole line draws it:
    // what a live frame redraws of the lines that its samples changed.
    void SetLineRows(std::optional<std::pair<int, int>> rows);
    // Fills the device pixels of the box on the lines layer with the
    // background colour.
    void ClearLineBox(const QRect& box);
    // Empties the lines that hold the current pile's data before a new pile;
    // comparison and reference lines (600 to 699) and 714 on keep their points.
    void ClearDataLines();

    // Soil column and markers, on the soil layer. Depths are in the soil
    // column's unit (centimetres for the borehole log). A selection colour
    // equal to the background colour marks nothing.
    //
    // One layer of block 0 as tiles of its pattern or colour class, outlined;
    // returns the device row of the layer's bottom (not clipped).
    int DrawSoilColumn(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int layerIndex,
                       int depthStart, int depthEnd, std::int32_t selectionColour);
    // The same for report pages and printers. Runs no events while it draws,
    // so the column cannot change under it.
    int DrawSoilColumnPrint(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int layerIndex,
                            int depthStart, int depthEnd, std::int32_t selectionColour);
    // The texts word-wrapped to the box width from the layer's top down;
    // returns the device row just below the last line.
    int DrawSoilTexts(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, const QStringList& texts,
                      int layerIndex, int depthStart, int depthEnd, int fontHeight, std::int32_t textColour,
                      int extraOffset);
    // SPT-N values from 0 to 50 across the box: circles, joining lines and an
    // arrow at the right edge for values above 50.
    void DrawNValues(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int depthStart,
                     int depthEnd, std::int32_t selectionColour, int circleRadius, int widthCode);
    // The first water level: its marker and its depth in metres.
    void DrawWaterLevel(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int depthStart,
                        int depthEnd, int fontHeight);
    // A band of estimated soil classes from the line's values (Ic x 100).
    void DrawNValueGraph(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int lineIndex,
                         int depthStart, int depthEnd, int penWidth, int depthOffset);
    // A polyline through the block's N-value entries of value above 0.
    void DrawArrowMarks(int x1, int y1, int x2, int y2, const TPIn_Soil& block, int valueStart, int valueEnd,
                        int depthStart, int depthEnd, std::int32_t colour, int widthCode, int depthOffset);
    // The same within depth ranges [start x 100, end x 100]; a value of 0 or
    // less breaks the polyline.
    void DrawArrowMarks2(int x1, int y1, int x2, int y2, const TPIn_Soil& block, int valueStart, int valueEnd,
                         int depthStart, int depthEnd, std::int32_t colour, int widthCode, int depthOffset,
                         const std::vector<int>& rangeStarts, const std::vector<int>& rangeEnds);
    // A polyline through the points of the line at lineIndex of value above 0.
    void DrawArrowMarks3(int x1, int y1, int x2, int y2, int lineIndex, int valueStart, int valueEnd,
                         int depthStart, int depthEnd, std::int32_t colour, int widthCode, int depthOffset);

    // The text layer's clip box in device pixels: the whole layer unless
    // ClipTextLayer narrowed it. Every later drawing on the text layer stays
    // inside the box; a box of the whole layer lifts the clip again.
    talvero::EdgeRect TextClipBox() const;
    void ClipTextLayer(const talvero::EdgeRect& box);
    // The width in device pixels of the text in the text layer's font at the
    // height (1/96 inch), as the text operations draw it.
    int TextWidth(const QString& text, int fontHeight);

    // Where the soil patterns and markers are read from: the "bmp" folder
    // beside the program unless set otherwise.
    void SetPictureFolder(const QString& folder);

    // A layer as drawn so far; the composite holds the last composition.
    const QImage& LayerImage(Layer layer) const { return mLayers[static_cast<std::size_t>(layer)]; }

    // Kept for the surface's users; no operation reads it.
    double mZoom = 100.0;
    // The caller's canvas for external canvas mode; not owned. Its font
    // family is used by the text operations there.
    QPainter* mCanvas = nullptr;
    // The font family of the text operations on the layers; height, colour
    // and style are set by each operation.
    QFont mFont;

    // Addressed by position. A surface holds its own copies of the line
    // definitions; a print preview's surface may hold the same line objects as
    // the graph window's, so either surface may go first without the other's
    // lines dangling.
    std::vector<std::shared_ptr<TDraw_Line>> mLines;

private:
    static constexpr std::size_t kLayerCount = 6;

    // The painter of one drawing operation: the external canvas in external
    // canvas mode, with its state put back afterwards, or a painter on a layer.
    class Canvas {
    public:
        Canvas(TDraw_Graph& graph, Layer layer);
        ~Canvas();
        Canvas(const Canvas&) = delete;
        Canvas& operator=(const Canvas&) = delete;

        // False when there is nothing to draw on (no external canvas, or a
        // layer without pixels).
        explicit operator bool() const { return mPainter != nullptr; }
        QPainter* operator->() const { return mPainter; }
        QPainter& operator*() const { return *mPainter; }
        // The operation's font: the canvas's family at a height in device pixels.
        QFont font(int height) const;
        // Every pixel an operation changes on a layer lies in a rectangle it
        // touched, so that clearing and composition can pass over the rest.
        void touch(const QRect& r);
        // Clips to the rectangle, which is then all the operation can change
        // (touched as a whole unless the operation touches what it draws).
        void clip(const QRect& r, bool touchAll = true);

    private:
        TDraw_Graph* mGraph = nullptr;
        Layer mLayer = Layer::Composite;
        QPainter* mPainter = nullptr;
        std::optional<QPainter> mOwn;
        QFont mBaseFont;
    };

    QImage& layer(Layer which) { return mLayers[static_cast<std::size_t>(which)]; }
    void resizeLayers(int width, int height);
    void clearLayer(Layer which);
    void markDirty(Layer which, const QRect& r);
    QRgb backRgb() const;
    int drawSoilColumn(int x1, int y1, int x2, int y2, const TPIn_Histogram& column, int layerIndex,
                       int depthStart, int depthEnd, std::int32_t selectionColour);
    // A picture of the "bmp" folder beside the program; null when it cannot be loaded.
    QImage picture(const QString& file);

    double mResolution = 96.0;
    int mWidth = 0;
    int mHeight = 0;
    int mBackRed = 0xDD;
    int mBackGreen = 0xEE;
    int mBackBlue = 0xFF;
    std::uint8_t mExternalCanvas = 0;
    std::array<QImage, kLayerCount> mLayers;
    // Where each layer may differ from the background colour; empty for a
    // layer cleared and not drawn on since.
    std::array<std::vector<QRect>, kLayerCount> mDirty;
    // The text layer's clip, in device pixels; none while it is empty.
    std::optional<QRect> mTextClip;
    // The rows DrawLine is limited to; none for the whole line.
    std::optional<std::pair<int, int>> mLineRows;
    QString mPictureFolder;
    QHash<QString, QImage> mPictures;
};
