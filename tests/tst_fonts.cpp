// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The faces the game draws with, in each of the tests' font sets
// (tests/fonts/fonts.conf.in; VELTARIN_TEST_FONTS names the set in use):
// "standard", the faces the game is made for and the fallback; "fallback",
// without the Liberation faces; "liberation1", with older faces of the same
// names beside Liberation 2 (Debian 12's fonts-liberation, and on every
// release copies of other faces that say they are Liberation 1.07). In every
// set the game starts, draws the free faces only from Liberation 2's files,
// and every text fits its control.

#include "TestSupport.h"
#include "platform/FontAdvice.h"
#include "platform/Fonts.h"

#include <QFile>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryFile>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <unistd.h>

namespace {

QString FontSet()
{
    const QString set = qEnvironmentVariable("VELTARIN_TEST_FONTS");
    return set.isEmpty() ? QStringLiteral("standard") : set;
}

bool SetHasLiberation()
{
    return FontSet() != QLatin1String("fallback");
}

// What the program writes to standard error while action runs.
QString StandardErrorOf(const std::function<void()>& action)
{
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("(cannot capture standard error)");
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// A file that fontconfig lists for a face, with the face's version (16.16).
struct ListedFile {
    QString path;
    int version;
};

// The files that fontconfig, configured as the machine (here: the font set)
// has it and without the game's pinning, lists for a face.
QList<ListedFile> FilesListedFor(const QString& family, const QString& style)
{
    QList<ListedFile> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FONTVERSION, nullptr);
    if (FcFontSet* set = FcFontList(config, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int version = 0;
            FcPatternGetInteger(set->fonts[i], FC_FONTVERSION, 0, &version);
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                files.append({QString::fromUtf8(reinterpret_cast<const char*>(file)), version});
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return files;
}

QString Described(const QList<ListedFile>& files)
{
    QStringList described;
    for (const ListedFile& file : files)
        described << QStringLiteral("%1 (%2)").arg(file.path).arg(file.version / 65536.0, 0, 'f', 2);
    return described.join(QLatin1String(", "));
}

// The width a control leaves its text: push buttons lose the style's
// margins, option buttons the indicator and the space after it, a sunken
// text its one-pixel border.
int TextRoom(const TControl* control)
{
    QWidget* widget = control->Widget();
    const QStyle* style = widget->style();
    QStyleOptionButton option;
    option.initFrom(widget);
    int room = widget->width();
    if (dynamic_cast<const TRadioButton*>(control)) {
        room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, widget)
            + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, widget);
    } else if (dynamic_cast<const TButton*>(control)) {
        room -= style->pixelMetric(QStyle::PM_ButtonMargin, &option, widget)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget);
    } else if (const auto* text = dynamic_cast<const TStaticText*>(control); text && text->BorderStyle() == sbsSunken) {
        room -= 2;
    }
    return room;
}

// Every text on the screen that does not fit its control, with its width and
// the room. A control that does not show fits its text when it shows.
QStringList CutTexts()
{
    QStringList cut;
    for (const TControl* control : AllControls()) {
        const QString caption = QString::fromStdString(control->Caption());
        if (caption.trimmed().isEmpty() || !control->Widget()->isVisible())
            continue;
        const QFont font = control->Widget()->font();
        const int width = QFontMetrics(font).horizontalAdvance(caption);
        const int room = TextRoom(control);
        if (width > room) {
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4 (%5 %6 px)")
                       .arg(QString::fromStdString(control->Name()), caption)
                       .arg(width)
                       .arg(room)
                       .arg(QFontInfo(font).family())
                       .arg(font.pixelSize());
        }
    }
    return cut;
}

// A race that lane 3 wins, staking the whole wallet: the longest numbers the
// window shows after one race from the start.
void WinWithEverything()
{
    Form1->FormActivate(Form1);
    Form1->SpeedButton1Click(Form1->SpeedButton1);
    Form1->ChoiceButton(3)->SetChecked(true);
    Form1->RadioButton15->SetChecked(true);
    SetRandomSource([count = 0](int) mutable { return ++count % LaneCount == 3 ? MaxStep : 0; });
    AnswerMessages([] { Form1->Button3Click(Form1->Button3); });
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qInfo("font set: %s", qPrintable(FontSet())); }

    // The game starts in every set; without the Liberation faces it says so
    // in one line on standard error, and otherwise says nothing.
    void startsAndTellsOfMissingFacesInOneLine()
    {
        const QString said = StandardErrorOf([] {
            SetUpClassicLook("Veltarin", GameIdentity);
            TellFontAdvice(GameIdentity.Name);
        });
        QCOMPARE(Fonts::Installed(), SetHasLiberation());
        if (SetHasLiberation()) {
            QCOMPARE(said, QString());
        } else {
            QCOMPARE(said.count(QLatin1Char('\n')), 1);
            QVERIFY2(said.endsWith(QLatin1Char('\n')) && said.contains(QLatin1String("Liberation fonts")),
                     qPrintable(said));
        }
        FreshForm form;
        QVERIFY(ShowAndActivate());
        QVERIFY(Form1->Widget()->isVisible());
    }

    // Older Liberation faces (1.x) have the same names and letters that
    // differ by a pixel here and there; where a machine has them beside
    // Liberation 2, only Liberation 2's files may be drawn.
    void drawsTheFreeFacesFromLiberation2Only_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QTest::newRow("window font") << "Liberation Sans" << "Regular";
        QTest::newRow("bold headings") << "Liberation Sans" << "Bold";
        QTest::newRow("wallet") << "Liberation Serif" << "Regular";
        QTest::newRow("greeting, places") << "Liberation Serif" << "Bold";
    }
    void drawsTheFreeFacesFromLiberation2Only()
    {
        QFETCH(QString, family);
        QFETCH(QString, style);
        if (!SetHasLiberation())
            QSKIP("this font set has no Liberation faces");
        const QList<ListedFile> listed = FilesListedFor(family, style);
        QString liberation2;
        bool older = false;
        for (const ListedFile& file : listed) {
            if (file.version >= 2 * 65536)
                liberation2 = file.path;
            else
                older = true;
        }
        QVERIFY2(!liberation2.isEmpty(), qPrintable(QStringLiteral("no Liberation 2 file among: ") + Described(listed)));
        if (FontSet() == QLatin1String("liberation1"))
            QVERIFY2(older, qPrintable(QStringLiteral("no older face to put the pinning to the test among: ")
                                       + Described(listed)));
        else
            QVERIFY2(!older, qPrintable(Described(listed)));

        FreshForm form;
        QFont font(family);
        font.setPixelSize(16);
        font.setBold(style == QLatin1String("Bold"));
        // The font's header (its revision and checksum) as the game draws
        // it, against that of Liberation 2's file.
        const QRawFont drawn = QRawFont::fromFont(font);
        const QRawFont expected(liberation2, 16);
        QVERIFY(expected.isValid());
        QCOMPARE(drawn.familyName(), family);
        QVERIFY2(drawn.fontTable("head") == expected.fontTable("head"),
                 qPrintable(QStringLiteral("%1 %2 is not drawn from %3").arg(family, style, liberation2)));
    }

    // Where the fallback face is wider than the design's, the text is drawn
    // smaller until it fits; no text is ever cut.
    void everyTextFitsItsControl_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("start screen") << 0;
        QTest::newRow("race screen lined up") << 1;
        QTest::newRow("after a race won with the whole wallet") << 2;
    }
    void everyTextFitsItsControl()
    {
        QFETCH(int, screen);
        FreshForm form;
        QVERIFY(ShowAndActivate());
        if (screen == 1)
            Form1->SpeedButton1Click(Form1->SpeedButton1);
        if (screen == 2) {
            WinWithEverything();
            QCOMPARE(Form1->Label8->Caption(), String("25000"));
        }
        const QStringList cut = CutTexts();
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut texts:\n  ") + cut.join(QLatin1String("\n  "))));
    }
};

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"
