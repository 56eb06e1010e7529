// Borehole logs with the colour classes of the pattern catalogue: a DIMG
// file (with its code page 932 conversion) or the columnar section of a
// press-in file; the first byte picks which. What is read is written out;
// the writer cuts colour-class names at their first comma in memory, so
// that memory then agrees with what a reader of the text gets: reading the
// text back must give a column that writes as the first one now does. A
// description or comment is written as one text, whose last line break ends
// it without an empty line after it, so empty last lines are dropped first.
#include "FuzzProcess.h"

#include "core/platform/TextFile.h"
#include "core/soil/PInHistogram.h"

#include <cstddef>
#include <cstdint>

using namespace talvero;

namespace {

// A column whose catalogue holds soil figures and both sets of colour classes.
const TPIn_Histogram& catalogue()
{
    static const TPIn_Histogram column = [] {
        TPIn_Histogram h;
        const auto add = [&h](int id, int kind, const char* name, int colour) {
            h.figures.push_back(
                {id, kind, QString::fromUtf8(name), QStringLiteral("s%1.bmp").arg(id), colour});
        };
        add(1, TPIn_Figure::BaseSoil, "Clay", 0x336699);
        add(2, TPIn_Figure::BaseSoil, "Sand", 0x99CCFF);
        add(1, TPIn_Figure::Quality, "loose", 0);
        add(1, TPIn_Figure::Admixture, "with gravel", 0);
        add(1, TPIn_Figure::BaseSoilByClass, "Clay", 0x336699);
        for (int i = 0; i < 6; ++i) {
            add(1000 + i, TPIn_Figure::ColourClass, "class", 0x111111 * (i + 1));
            add(1010 + i, TPIn_Figure::PptColourClass, "ppt, class", 0x010203 * (i + 1));
        }
        return h;
    }();
    return column;
}

void normalise(TPIn_Histogram& column)
{
    for (TPIn_Figure& figure : column.figures) {
        const bool colourClass =
            figure.kind == TPIn_Figure::ColourClass || figure.kind == TPIn_Figure::PptColourClass;
        if (colourClass && QString(figure.name).remove(QLatin1Char(',')).isEmpty())
            figure.name = QStringLiteral("named");
    }
    for (TPIn_HGUnit& layer : column.Layers()) {
        for (QStringList* lines : {&layer.descriptionLines, &layer.commentLines}) {
            while (!lines->isEmpty() && lines->last().isEmpty())
                lines->removeLast();
        }
    }
}

QByteArray written(TPIn_Histogram& column)
{
    TextWriter out;
    column.WriteDimg(&out);
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    TPIn_Histogram column = catalogue();
    if (data[0] & 1) {
        static const QString path = FuzzProcess::get().path("input.dps");
        if (!FuzzProcess::writeFile(path, data + 1, size - 1))
            return 0;
        (void)column.LoadDimgFile(path);
    } else {
        QString text;
        const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
        if (!decodeText(bytes, TextFallback::Utf8, &text))
            return 0;
        (void)column.ParseColumnar(splitLines(text));
    }

    normalise(column);
    const QByteArray first = written(column);
    QString text;
    FuzzProcess::require(decodeText(first, TextFallback::Utf8, &text), "a written log decodes");
    TPIn_Histogram again = catalogue();
    FuzzProcess::require(again.ParseColumnar(splitLines(text)), "a written log reads back");
    FuzzProcess::require(written(again) == written(column), "a written log reads back as memory holds it");
    return 0;
}
