// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The two pictures of the start screen and the window icon: their sizes, the
// see-through key colour, the pressed picture button, and a picture missing
// from the program.

#include "TestSupport.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QRgb ButtonFace = qRgb(192, 192, 192);

// The picture as it is stored, without the button's key colour removed.
QImage RawPicture(const char* file)
{
    return QImage(QStringLiteral(":/pictures/") + QLatin1String(file)).convertToFormat(QImage::Format_RGB32);
}

TSpeedButton* PictureButton(const QString& name)
{
    return name == QLatin1String("SpeedButton1") ? Form1->SpeedButton1 : Form1->SpeedButton2;
}

QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString Rgb(QRgb c)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Compares the drawn button with the picture placed at `at`: the face shows
// where the picture has its key colour, the picture's own pixel elsewhere.
// Returns a description of the first mismatch, or an empty string.
QString CompareDrawnPicture(const QImage& drawn, const QImage& raw, QPoint at)
{
    const QRgb key = raw.pixel(0, raw.height() - 1);
    for (int y = 0; y < raw.height(); ++y) {
        for (int x = 0; x < raw.width(); ++x) {
            const QRgb own = raw.pixel(x, y);
            const QRgb expected = own == key ? ButtonFace : own;
            const QRgb seen = drawn.pixel(at.x() + x, at.y() + y) & RGB_MASK;
            if (seen != (expected & RGB_MASK)) {
                return QStringLiteral("picture pixel (%1, %2) %3 is drawn as %4, expected %5")
                    .arg(x).arg(y).arg(Rgb(own), Rgb(seen), Rgb(expected));
            }
        }
    }
    return {};
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_form = std::make_unique<FreshForm>(); }
    void cleanup() { m_form.reset(); }

    // The pictures are kept as 24-bit bitmaps of the design sizes.
    void pictureOfTheWrongSizeOrDepth_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("key");
        QTest::newRow("upper") << "upper.bmp" << QSize(666, 91) << qRgb(191, 191, 191);
        QTest::newRow("lower") << "lower.bmp" << QSize(650, 107) << qRgb(255, 0, 255);
    }
    void pictureOfTheWrongSizeOrDepth()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QRgb, key);
        const QImage raw = RawPicture(qPrintable(file));
        QVERIFY(!raw.isNull());
        QCOMPARE(raw.size(), size);
        QCOMPARE(Rgb(raw.pixel(0, raw.height() - 1)), Rgb(key));

        QFile bitmap(QStringLiteral(":/pictures/") + file);
        QVERIFY(bitmap.open(QIODevice::ReadOnly));
        const QByteArray header = bitmap.read(30);
        QCOMPARE(header.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 28), quint16(24));
    }

    // The upper picture's light-grey line runs along the top, bottom and left
    // edges, all of it the key colour, while the black frame reaches the right
    // edge. In the lower picture the key is a colour the picture hardly uses.
    void keyColourMissingOrStrayInAPicture()
    {
        const QImage upper = RawPicture("upper.bmp");
        const QRgb grey = qRgb(191, 191, 191);
        for (int x = 0; x < upper.width(); ++x) {
            QCOMPARE(Rgb(upper.pixel(x, 0)), Rgb(grey));
            QCOMPARE(Rgb(upper.pixel(x, upper.height() - 1)), Rgb(grey));
        }
        for (int y = 0; y < upper.height(); ++y)
            QCOMPARE(Rgb(upper.pixel(0, y)), Rgb(grey));
        for (int y = 1; y < upper.height() - 1; ++y) {
            QCOMPARE(Rgb(upper.pixel(upper.width() - 1, y)), Rgb(qRgb(0, 0, 0)));
            QCOMPARE(Rgb(upper.pixel(1, y)), Rgb(qRgb(0, 0, 0)));
        }

        const QImage lower = RawPicture("lower.bmp");
        const QRgb key = lower.pixel(0, lower.height() - 1);
        qsizetype keyed = 0;
        for (int y = 0; y < lower.height(); ++y) {
            for (int x = 0; x < lower.width(); ++x)
                keyed += lower.pixel(x, y) == key;
        }
        QVERIFY2(keyed * 1000 < qsizetype(lower.width()) * lower.height(),
                 qPrintable(QStringLiteral("%1 pixels of the lower picture are see-through").arg(keyed)));
    }

    // Each picture lies centred on its button, with its key colour showing the
    // button face and every other pixel as stored.
    void pictureIsDrawnCentredWithTheKeySeeThrough_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("glyph");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("lower") << "SpeedButton1" << "lower.bmp" << QSize(650, 107)
                               << QPoint((672 - 650) / 2, (153 - 107) / 2);
        QTest::newRow("upper") << "SpeedButton2" << "upper.bmp" << QSize(666, 91)
                               << QPoint((672 - 666) / 2, (97 - 91) / 2);
    }
    void pictureIsDrawnCentredWithTheKeySeeThrough()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QSize, glyph);
        QFETCH(QPoint, at);
        TSpeedButton* picture = PictureButton(button);
        QCOMPARE(QSize(picture->GlyphWidth(), picture->GlyphHeight()), glyph);

        const QImage raw = RawPicture(qPrintable(file));
        const QImage drawn = Grab(picture->Widget());
        // The key pixel itself shows the face.
        QCOMPARE(Rgb(drawn.pixel(at + QPoint(0, glyph.height() - 1))), Rgb(ButtonFace));
        const QString mismatch = CompareDrawnPicture(drawn, raw, at);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Held down, the button draws its picture one pixel right and down.
    void pressedButtonShiftsItsPicture()
    {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));
        QWidget* button = Form1->SpeedButton1->Widget();
        const QImage raw = RawPicture("lower.bmp");
        const QPoint at(11, 23);
        const QPoint centre = button->rect().center();

        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        const QImage pressed = Grab(button);
        QString mismatch = CompareDrawnPicture(pressed, raw, at + QPoint(1, 1));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("pressed: ") + mismatch));

        // Released (outside, so no click), it is back in its place.
        QTest::mouseMove(button, QPoint(-20, -20));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
        mismatch = CompareDrawnPicture(Grab(button), raw, at);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("released: ") + mismatch));
        QVERIFY(!Form1->GroupBox1->Visible());
    }

    // A fir tree on a field split down the middle: green on blue at the left,
    // blue on green at the right, a dark red trunk at the bottom centre.
    void iconTreeOrColoursWrong()
    {
        QVERIFY(GameIdentity.Icon);
        const QImage icon(GameIdentity.Icon);
        QCOMPARE(icon.size(), QSize(32, 32));
        const QRgb blue = qRgb(0, 0, 255);
        const QRgb green = qRgb(0, 255, 0);
        const QRgb trunk = qRgb(128, 0, 0);
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb c = icon.pixel(x, y);
                QVERIFY2(qAlpha(c) == 255, qPrintable(QStringLiteral("(%1, %2) is see-through").arg(x).arg(y)));
                colours.insert(c);
                // Mirrored across the centre line, blue and green swap.
                const QRgb mirrored = icon.pixel(31 - x, y);
                const QRgb swapped = c == blue ? green : c == green ? blue : c;
                QVERIFY2(mirrored == swapped,
                         qPrintable(QStringLiteral("(%1, %2) is %3, its mirror %4").arg(x).arg(y)
                                        .arg(Rgb(c), Rgb(mirrored))));
            }
        }
        QVERIFY(colours.size() <= 16);
        QCOMPARE(Rgb(icon.pixel(0, 0)), Rgb(blue));
        QCOMPARE(Rgb(icon.pixel(31, 0)), Rgb(green));
        QCOMPARE(Rgb(icon.pixel(0, 31)), Rgb(blue));
        QCOMPARE(Rgb(icon.pixel(31, 31)), Rgb(green));
        // The tree near the top: green on the left of the line, blue on its right.
        QCOMPARE(Rgb(icon.pixel(15, 1)), Rgb(green));
        QCOMPARE(Rgb(icon.pixel(16, 1)), Rgb(blue));
        QCOMPARE(Rgb(icon.pixel(15, 28)), Rgb(trunk));
        QCOMPARE(Rgb(icon.pixel(16, 28)), Rgb(trunk));

        // It is the window's icon.
        QVERIFY(Form1->Widget()->windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // A picture that is not built into the program is a broken build, in any
    // kind of build (not a check compiled out of the shipped one): the game
    // ends in one line that names it, not with a blank button.
    void missingPictureEndsTheGameInOneLine()
    {
        int said[2];
        QVERIFY(pipe(said) == 0);
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            dup2(said[1], STDERR_FILENO);
            Form1->SpeedButton1->LoadGlyph("no-such-picture.bmp");
            _exit(0);
        }
        close(said[1]);
        QByteArray line;
        char text[512];
        for (ssize_t got; (got = read(said[0], text, sizeof text)) > 0;)
            line.append(text, got);
        close(said[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 1,
                 qPrintable(QStringLiteral("loading \"no-such-picture.bmp\" ended with status %1, want exit code 1")
                                .arg(status)));
        QVERIFY2(line.count('\n') == 1 && line.contains("\"no-such-picture.bmp\""),
                 qPrintable(QStringLiteral("want one line naming the picture, got: ") + QString::fromUtf8(line)));
    }

private:
    std::unique_ptr<FreshForm> m_form;
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
