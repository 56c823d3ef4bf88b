#include "Resources.h"

#include <QResource>
#include <QtEndian>

// The pictures live in a resource library of their own; a static library needs
// it pulled in by hand.
static void InitPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)done;
}

namespace {

// The game's pictures are plain 24-bit bitmaps, read here directly: Qt's image
// reader first asks every image plugin installed whether it reads the format,
// which costs the start-up more than reading both pictures. Anything else is
// left to Qt (a null image if it is not a plain bitmap). The picture comes out
// in the form the painter draws from, so it is not converted again.
QImage PlainBitmap(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes + at); };
    const auto i32 = [&](qsizetype at) { return qFromLittleEndian<qint32>(bytes + at); };
    if (data.size() < 54 || !data.startsWith("BM") || u32(14) != 40 || u16(26) != 1 || u16(28) != 24
        || u32(30) != 0)
        return {};
    const qint32 width = i32(18);
    const qint32 height = i32(22);
    const qsizetype offset = u32(10);
    const qsizetype stride = (qsizetype(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height == 0 || height == INT32_MIN || width > 100000 || qAbs(height) > 100000
        || offset + stride * qAbs(height) > data.size())
        return {};
    QImage image(width, qAbs(height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        // Rows are stored bottom up unless the height is negative.
        const uchar* in = bytes + offset + stride * (height > 0 ? image.height() - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

} // namespace

namespace Resources {

QImage Picture(const String& name)
{
    InitPictures();
    const QString path = QStringLiteral(":/pictures/") + QString::fromStdString(name);
    // Stored uncompressed, a picture is read where it lies, without a copy.
    const QResource stored(path);
    if (stored.isValid() && stored.compressionAlgorithm() == QResource::Compression::NoCompression) {
        const auto bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(stored.data()), stored.size());
        if (QImage image = PlainBitmap(bytes); !image.isNull())
            return image;
    }
    return QImage(path);
}

} // namespace Resources
