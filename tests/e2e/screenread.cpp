// Reads what the search page shows from a screenshot, for the end-to-end
// tests (there is no accessibility bus under Xvfb):
//   zelmor_screenread locate <shot.png>
//       prints "X Y", the top-left of the phrase box's white inside, in the
//       screenshot's (window) coordinates; every control of the pages is
//       found from there.
//   zelmor_screenread digits <templates.png> <digits> <shot.png>
//       prints the number the hit label shows in <shot.png>. The digit
//       pictures are learnt from <templates.png>, a screenshot of the same
//       page whose phrase box holds <digits> (e.g. 0123456789) in the same
//       bold font as the hit label, unfocused.
//   zelmor_screenread contrast <shot.png> X Y W H
//       prints the contrast ratio (WCAG's relative luminance) of the text in
//       the rectangle against its background, then the two colours: the
//       background is the rectangle's commonest colour, the text the colour
//       farthest from it in luminance that covers a few pixels (a lone
//       pixel of a smoothed edge is not the text's colour).
//   zelmor_screenread count <shot.png> RRGGBB
//       prints how many pixels of the screenshot have the colour RRGGBB, or
//       one near it (each channel within 64: smoothed text's edges).
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace {

// Phrase box inside (white) on the search page: 569 px wide less its frame.
constexpr int MinBoxRun = 500;
// From the box's inside to the hit label, with room for a frame of up to 3 px.
constexpr int LabelLeft = 185, LabelRight = 560, LabelTop = 150, LabelBottom = 176;
constexpr int TextLeft = 0, TextRight = 560, TextTop = 0, TextBottom = 17;

struct Glyph
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
};

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128; // black text on a light background
}

std::optional<QPoint> locateBox(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = image.pixel(x, y) == qRgb(255, 255, 255) ? run + 1 : 0;
            if (run >= MinBoxRun) {
                int left = x - run + 1;
                return QPoint(left, y);
            }
        }
    }
    return std::nullopt;
}

// The glyphs in a region, left to right, split at columns without ink and
// cropped to their ink.
std::vector<Glyph> glyphs(const QImage &image, QRect region)
{
    region = region.intersected(image.rect());
    std::vector<Glyph> found;
    auto columnHasInk = [&](int x) {
        for (int y = region.top(); y <= region.bottom(); ++y)
            if (isInk(image.pixel(x, y)))
                return true;
        return false;
    };
    int x = region.left();
    while (x <= region.right()) {
        if (!columnHasInk(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x <= region.right() && columnHasInk(x))
            ++x;
        int top = region.bottom(), bottom = region.top();
        for (int cx = start; cx < x; ++cx)
            for (int y = region.top(); y <= region.bottom(); ++y)
                if (isInk(image.pixel(cx, y))) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        Glyph g;
        g.width = x - start;
        g.height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y)
            for (int cx = start; cx < x; ++cx)
                g.ink.push_back(isInk(image.pixel(cx, y)));
        found.push_back(g);
    }
    return found;
}

int distance(const Glyph &a, const Glyph &b)
{
    if (a.width != b.width || a.height != b.height)
        return std::numeric_limits<int>::max();
    int d = 0;
    for (std::size_t i = 0; i < a.ink.size(); ++i)
        d += a.ink[i] != b.ink[i];
    return d;
}

QImage load(const char *file)
{
    QImage image(QString::fromLocal8Bit(file));
    if (image.isNull())
        std::fprintf(stderr, "zelmor_screenread: cannot read %s\n", file);
    return image.convertToFormat(QImage::Format_RGB32);
}

int locate(const char *file)
{
    const QImage image = load(file);
    const auto box = locateBox(image);
    if (!box) {
        std::fprintf(stderr, "zelmor_screenread: no phrase box in %s\n", file);
        return 1;
    }
    std::printf("%d %d\n", box->x(), box->y());
    return 0;
}

int digits(const char *templatesFile, const QString &digits, const char *shotFile)
{
    const QImage templates = load(templatesFile);
    const QImage shot = load(shotFile);
    const auto templateBox = locateBox(templates);
    const auto shotBox = locateBox(shot);
    if (!templateBox || !shotBox) {
        std::fprintf(stderr, "zelmor_screenread: no phrase box\n");
        return 1;
    }
    const std::vector<Glyph> learnt = glyphs(
        templates, QRect(QPoint(templateBox->x() + TextLeft, templateBox->y() + TextTop),
                         QPoint(templateBox->x() + TextRight, templateBox->y() + TextBottom)));
    if (learnt.size() != std::size_t(digits.size())) {
        std::fprintf(stderr, "zelmor_screenread: %zu glyphs in the phrase box, %d expected\n",
                     learnt.size(), int(digits.size()));
        return 1;
    }
    const std::vector<Glyph> shown = glyphs(
        shot, QRect(QPoint(shotBox->x() + LabelLeft, shotBox->y() + LabelTop),
                    QPoint(shotBox->x() + LabelRight, shotBox->y() + LabelBottom)));
    QString text;
    for (const Glyph &g : shown) {
        int best = -1, bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < learnt.size(); ++i) {
            const int d = distance(g, learnt[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        // A glyph that matches no digit closely is shown as "?".
        text += best >= 0 && bestDistance <= g.width * g.height / 8 ? digits[best]
                                                                    : QLatin1Char('?');
    }
    std::printf("%s\n", text.toUtf8().constData());
    return 0;
}

double luminance(QRgb colour)
{
    auto channel = [](int value) {
        const double s = value / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
           + 0.0722 * channel(qBlue(colour));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int contrast(const char *file, QRect region)
{
    constexpr int MinTextPixels = 4;
    const QImage image = load(file);
    region = region.intersected(image.rect());
    if (image.isNull() || region.isEmpty()) {
        std::fprintf(stderr, "zelmor_screenread: nothing to measure in %s\n", file);
        return 1;
    }
    std::map<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
    const auto background = std::max_element(
        counts.begin(), counts.end(),
        [](const auto &a, const auto &b) { return a.second < b.second; });
    QRgb text = background->first;
    double best = 1;
    for (const auto &[colour, count] : counts) {
        const double ratio = contrastRatio(colour, background->first);
        if (count >= MinTextPixels && ratio > best) {
            best = ratio;
            text = colour;
        }
    }
    if (text == background->first) {
        std::fprintf(stderr, "zelmor_screenread: no text in %s at %d,%d %dx%d\n", file, region.x(),
                     region.y(), region.width(), region.height());
        return 1;
    }
    std::printf("%.2f #%06x #%06x\n", best, text & 0xffffff, background->first & 0xffffff);
    return 0;
}

bool near(QRgb a, QRgb b)
{
    constexpr int Tolerance = 64;
    return std::abs(qRed(a) - qRed(b)) <= Tolerance && std::abs(qGreen(a) - qGreen(b)) <= Tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= Tolerance;
}

int count(const char *file, const QByteArray &hex)
{
    bool ok = false;
    const QRgb wanted = hex.toUInt(&ok, 16);
    const QImage image = load(file);
    if (!ok || hex.size() != 6 || image.isNull())
        return 1;
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixel(x, y), wanted);
    std::printf("%ld\n", n);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "locate")
        return locate(argv[2]);
    if (argc == 5 && QByteArray(argv[1]) == "digits")
        return digits(argv[2], QString::fromLocal8Bit(argv[3]), argv[4]);
    if (argc == 7 && QByteArray(argv[1]) == "contrast")
        return contrast(argv[2], QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                       std::atoi(argv[6])));
    if (argc == 4 && QByteArray(argv[1]) == "count")
        return count(argv[2], QByteArray(argv[3]));
    std::fprintf(stderr, "usage: zelmor_screenread locate <shot.png> | "
                         "digits <templates.png> <digits> <shot.png> | "
                         "contrast <shot.png> X Y W H | count <shot.png> RRGGBB\n");
    return 2;
}
