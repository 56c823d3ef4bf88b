// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The two screens as the player sees them, and the about message as the
// screen's width wraps it, against reference screenshots in tests/data. The
// window is compared patch by patch, so that a small change shows: a caption
// changed by one word, a control moved by a few pixels or a control missing
// fails the test, which names the controls where the picture differs. A
// mismatch leaves the screenshot and a difference picture in the working
// directory. With VELTARIN_UPDATE_REFERENCE=1 the test writes the references
// instead.
//
// The headless screen is 1280 × 1024 pixels, or the size VELTARIN_TEST_SCREEN
// names (WIDTHxHEIGHT; tests/CMakeLists.txt runs the test again at
// 1920 × 1080 and 1050 × 1680): a message is wrapped at half the screen's
// width, so its picture is the screen width's own.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <utility>
#include <string_view>

namespace {

QSize AskedScreen()
{
    const QStringList size = qEnvironmentVariable("VELTARIN_TEST_SCREEN", QStringLiteral("1280x1024")).split(u'x');
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

// Qt's headless platform reads its screens from a file that the platform's
// name gives it; written before the application starts and kept until the
// program ends. A run on a real display keeps its own screen, and the
// message's test says so.
const bool ScreenSet = [] {
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
        return false;
    static QTemporaryDir folder;
    const QSize screen = AskedScreen();
    QFile file(folder.filePath(QStringLiteral("screens.json")));
    if (!folder.isValid() || screen.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(screen.width()).arg(screen.height()).toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
    return true;
}();

// Font smoothing may differ by a shade from machine to machine, and the font
// set-ups the test runs under must give the same picture. A real fault
// changes a patch of the window: "Закрыть" written "Назад" changes 232
// pixels within the button, up to 86 in one tile; one digit of the wallet
// some 30, "Выход" moved by 2 px some 100 along its edges. So the window is
// compared in tiles, and a tile in which more than TileBudget pixels differ
// by more than a shade fails: one changed letter is more than that.
constexpr int ChannelTolerance = 8;
constexpr int TileSize = 16;
constexpr int TileBudget = 6;

bool UpdatingReferences()
{
    return qEnvironmentVariable("VELTARIN_UPDATE_REFERENCE") == QLatin1String("1");
}

// The reference next to this source file; when updating, where it is to go.
QString ReferencePath(const QString& file)
{
    if (UpdatingReferences())
        return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/data/") + file;
    const QString found = QFINDTESTDATA(QStringLiteral("data/") + file);
    return found.isEmpty() ? QStringLiteral("data/") + file : found;
}

bool Differs(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) > ChannelTolerance || qAbs(qGreen(a) - qGreen(b)) > ChannelTolerance
        || qAbs(qBlue(a) - qBlue(b)) > ChannelTolerance;
}

// The shown controls whose place in the window meets the rectangle, the
// innermost ones: what a differing patch of the picture is to look at.
QStringList ControlsIn(const QRect& area)
{
    QStringList names;
    for (const TControl* control : AllControls()) {
        const QWidget* widget = control->Widget();
        if (!widget->isVisibleTo(Form1->Widget()))
            continue;
        const QRect place(widget->mapTo(Form1->Widget(), QPoint(0, 0)), widget->size());
        if (!place.intersects(area))
            continue;
        const auto* holder = dynamic_cast<const TWinControl*>(control);
        const bool inner = !holder || std::none_of(holder->Controls().begin(), holder->Controls().end(),
                                                    [&](const TControl* c) {
                                                        return c->Widget()->isVisibleTo(Form1->Widget())
                                                            && QRect(c->Widget()->mapTo(Form1->Widget(), QPoint(0, 0)),
                                                                     c->Widget()->size()).intersects(area);
                                                    });
        if (inner)
            names << QStringLiteral("%1 \"%2\"").arg(QString::fromStdString(control->Name()), Text(control));
    }
    return names;
}

// The parts of a message box where they stand in it, in the box's
// coordinates, named: its icon, its text and its button.
struct Part {
    QRect place;
    QString name;
};
QList<Part> MessageParts(const QWidget* box)
{
    QList<Part> parts;
    for (const QWidget* part : box->findChildren<QWidget*>()) {
        if (!part->isVisible())
            continue;
        const QRect place(part->mapTo(box, QPoint(0, 0)), part->size());
        if (const auto* label = qobject_cast<const QLabel*>(part))
            parts.append({place, label->text().isEmpty() ? QStringLiteral("the icon") : "\"" + label->text() + "\""});
        else if (const auto* button = qobject_cast<const QPushButton*>(part))
            parts.append({place, "button \"" + button->text() + "\""});
    }
    return parts;
}

QStringList PartsIn(const QList<Part>& parts, const QRect& area)
{
    QStringList names;
    for (const Part& part : parts) {
        if (part.place.intersects(area))
            names << part.name;
    }
    return names.isEmpty() ? QStringList{QStringLiteral("the box's background")} : names;
}

// Checks the screenshot against the reference, or writes the reference. A
// mismatch names what is there: by default the window's controls.
void CompareWithReference(const QImage& shot, const QString& file,
                          const std::function<QStringList(const QRect&)>& partsIn = ControlsIn)
{
    const QString reference = ReferencePath(file);
    if (UpdatingReferences()) {
        QDir().mkpath(QFileInfo(reference).absolutePath());
        QVERIFY2(shot.save(reference), qPrintable(QStringLiteral("cannot write ") + reference));
        qInfo("wrote %s", qPrintable(reference));
        return;
    }
    const QImage expected(reference);
    QVERIFY2(!expected.isNull(),
             qPrintable(QStringLiteral("reference %1 is missing; run with VELTARIN_UPDATE_REFERENCE=1 to make it")
                            .arg(reference)));
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);

    const QString base = QDir::current().absoluteFilePath(QFileInfo(file).completeBaseName());
    const QString actualPath = base + QStringLiteral(".actual.png");
    const QString diffPath = base + QStringLiteral(".diff.png");
    if (shot.size() != want.size()) {
        shot.save(actualPath);
        QFAIL(qPrintable(QStringLiteral("screenshot is %1 × %2, reference %3 is %4 × %5; screenshot saved as %6")
                             .arg(shot.width()).arg(shot.height()).arg(reference)
                             .arg(want.width()).arg(want.height()).arg(actualPath)));
    }

    // The difference picture: the screenshot faded, differing pixels in red.
    QImage diff = shot.convertToFormat(QImage::Format_RGB32);
    const int columns = (shot.width() + TileSize - 1) / TileSize;
    const int rows = (shot.height() + TileSize - 1) / TileSize;
    QList<int> differingInTile(qsizetype(columns) * rows, 0);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb got = shot.pixel(x, y);
            if (Differs(got, want.pixel(x, y))) {
                ++differingInTile[(y / TileSize) * columns + x / TileSize];
                diff.setPixel(x, y, qRgb(255, 0, 0));
            } else {
                const int grey = 128 + qGray(got) / 2;
                diff.setPixel(x, y, qRgb(grey, grey, grey));
            }
        }
    }
    QRect where;
    int worst = 0;
    for (int tile = 0; tile < differingInTile.size(); ++tile) {
        worst = std::max(worst, differingInTile[tile]);
        if (differingInTile[tile] > TileBudget)
            where |= QRect((tile % columns) * TileSize, (tile / columns) * TileSize, TileSize, TileSize);
    }
    qInfo("at most %d pixels of a %d × %d tile differ from %s", worst, TileSize, TileSize, qPrintable(reference));
    if (!where.isEmpty()) {
        shot.save(actualPath);
        diff.save(diffPath);
        QFAIL(qPrintable(QStringLiteral("the picture differs from the reference %1 in (%2, %3) – (%4, %5), "
                                        "up to %6 pixels of a %7 × %7 tile, at %8; see %9 and %10")
                             .arg(reference)
                             .arg(where.left()).arg(where.top()).arg(where.right()).arg(where.bottom())
                             .arg(worst).arg(TileSize)
                             .arg(partsIn(where).join(QStringLiteral(", ")), diffPath, actualPath)));
    }
}

QImage Screenshot()
{
    return Form1->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_form = std::make_unique<FreshForm>();
        QVERIFY(ShowAndActivate());
    }
    void cleanup() { m_form.reset(); }

    void startScreenDiffersFromItsReferenceImage()
    {
        const QImage shot = Screenshot();
        QCOMPARE(shot.size(), QSize(672, 409));
        CompareWithReference(shot, QStringLiteral("start_screen.png"));
    }

    void raceScreenDiffersFromItsReferenceImage()
    {
        Form1->SpeedButton1Click(nullptr);
        QCOMPARE(QString::fromStdString(Form1->Label8->Caption()), QStringLiteral("5000"));
        const QImage shot = Screenshot();
        QCOMPARE(shot.size(), QSize(672, 409));
        CompareWithReference(shot, QStringLiteral("race_screen.png"));
    }

    // The about message at the headless screen's width: its text on one line
    // where half the screen holds it, else wrapped at that width, every line
    // whole, then the button.
    void aboutMessageDiffersFromItsReferenceImage()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QVERIFY2(ScreenSet && screen == AskedScreen(),
                 qPrintable(QStringLiteral("the screen is %1 × %2, not %3 × %4: the test sets the size of the "
                                           "headless platform's screen and runs with QT_QPA_PLATFORM=offscreen")
                                .arg(screen.width()).arg(screen.height())
                                .arg(AskedScreen().width()).arg(AskedScreen().height())));
        QImage shot;
        QList<Part> parts;
        QTimer hand;
        hand.setInterval(10);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !shot.isNull())
                return;
            // As the player sees it: after the layout has placed the parts in
            // the box's final size.
            QCoreApplication::sendPostedEvents();
            shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            parts = MessageParts(box);
            box->accept();
        });
        hand.start();
        Form1->SpeedButton2Click(nullptr);
        hand.stop();
        QVERIFY2(!shot.isNull(), "no message showed");
        const QString file = QStringLiteral("about_message_%1.png").arg(screen.width());
        CompareWithReference(shot, file, [&parts](const QRect& area) { return PartsIn(parts, area); });
    }

    // The round mark of an option in every state the game shows it in: not
    // chosen and chosen, each as it is, held down and disabled ("все" when
    // the wallet is empty), side by side; below, two options with the focus,
    // a lane's and a stake's, their captions and dotted frames.
    void optionMarksDifferFromTheirReferenceImage()
    {
        constexpr int Cell = 16;
        QImage marks(6 * Cell, Cell + 17, QImage::Format_RGB32);
        marks.fill(QApplication::palette().color(QPalette::Button));
        QPainter painter(&marks);
        QStyleOptionButton option;
        int cell = 0;
        for (const bool chosen : {false, true}) {
            for (const std::string_view state : {"up", "down", "disabled"}) {
                option.palette = QApplication::palette();
                option.rect = QRect(cell * Cell + 2, 2, 12, 12);
                option.state = chosen ? QStyle::State_On : QStyle::State_Off;
                if (state != "disabled")
                    option.state |= QStyle::State_Enabled;
                else
                    option.palette.setCurrentColorGroup(QPalette::Disabled);
                if (state == "down")
                    option.state |= QStyle::State_Sunken;
                QApplication::style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
                ++cell;
            }
        }
        for (const auto& [text, place] : {std::pair{QStringLiteral("1"), QRect(0, Cell, 25, 17)},
                                          std::pair{QStringLiteral("10000"), QRect(30, Cell, 52, 17)}}) {
            option.palette = QApplication::palette();
            option.rect = place;
            option.text = text;
            option.state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_On;
            QApplication::style()->drawControl(QStyle::CE_RadioButton, &option, &painter);
        }
        painter.end();
        CompareWithReference(marks, QStringLiteral("option_marks.png"));
    }

private:
    std::unique_ptr<FreshForm> m_form;
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
