#include "Application.h"

#include "Classic.h"
#include "Fonts.h"
#include "Form.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>

#include "resources/MAINICON.xpm"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

String TitleFrom(const char* programPath)
{
    String name = programPath ? programPath : "";
    if (const auto slash = name.find_last_of('/'); slash != String::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != String::npos)
        name.erase(dot);
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

// The game keeps no files, so when the display fails there is nothing to save:
// the player is told in one line and the process ends at once, without running
// any destructor inside the toolkit that has just lost its display.
[[noreturn]] void EndWith(const char* line)
{
    std::fputs(line, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Where the window goes, unless the player chose with QT_QPA_PLATFORM.
enum class WindowSystem { Chosen, X11, Wayland };

WindowSystem TheWindowSystem = WindowSystem::Chosen;
// Set and read from whichever thread Qt reports on.
std::atomic<bool> Starting = false;
std::atomic<bool> PluginMissing = false;
QtMessageHandler QtHandler = nullptr;

[[noreturn]] void NoDisplay()
{
    if (TheWindowSystem == WindowSystem::Wayland && PluginMissing)
        EndWith("Вельтарин 2000: there is only a Wayland display, and Qt's Wayland plugin is missing "
                "(apt-get install qt6-wayland)\n");
    if (TheWindowSystem == WindowSystem::Wayland)
        EndWith("Вельтарин 2000: no display to open the window on (is the Wayland compositor of "
                "WAYLAND_DISPLAY running?)\n");
    EndWith("Вельтарин 2000: no display to open the window on (is DISPLAY set and the X server running?)\n");
}

// Qt's X11 and Wayland platform plugins say so in these words when their
// connection breaks (the server ended, a remote display dropped), and then
// end the program with exit() from deep inside the event loop.
bool TellsDisplayLost(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"))
        || message.startsWith(QLatin1String("The Wayland connection"));
}

// The whole run long: a lost display ends the game in one line. While the
// platform starts, a failure to reach the display is told in one line instead
// of the toolkit's abort, and its chatter is kept quiet.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (TellsDisplayLost(message))
        EndWith("Вельтарин 2000: the connection to the display was lost; the game ends\n");
    if (Starting) {
        if (message.startsWith(QLatin1String("Could not find the Qt platform plugin")))
            PluginMissing = true;
        if (type == QtFatalMsg)
            NoDisplay();
        return;
    }
    QtHandler(type, context, message);
}

// The window goes to the X display whenever there is one, also in a Wayland
// session: through its X server the window keeps its fixed size and its place
// in the middle of the screen, which a Wayland client cannot ask for. With
// only a Wayland display it goes there natively.
WindowSystem ChooseWindowSystem()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return WindowSystem::Chosen;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return WindowSystem::X11;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return WindowSystem::Wayland;
    NoDisplay();
}

// Qt's platform plugins for that choice, tried in turn: on a Wayland desktop
// whose X server does not answer, the game still comes up natively.
QByteArray PlatformPlugins(WindowSystem system)
{
    if (system == WindowSystem::Wayland)
        return "wayland";
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland";
}

} // namespace

// Made once and never destroyed: Qt's platform plugins may end the program
// with exit() from inside the event loop, and a static owner of the
// QApplication would then destroy it there. Run() frees the forms and the
// QApplication when the loop ends as it should.
TApplication* Application = new TApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void SetUpClassicLook(const String& title)
{
    Fonts::Pin();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(Classic::Palette());
    QApplication::setFont(Classic::ToQFont(TFont{}));
    QApplication::setApplicationName(QString::fromStdString(title));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Veltarin"));
    // Built into the program, the icon is read without asking the image
    // plugins which of them reads the format.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage(MAINICON))));
    if (!Fonts::Installed())
        std::fputs("Вельтарин 2000: the Liberation fonts are missing (apt-get install fonts-liberation2); "
                   "texts will look different\n", stderr);
}

void TApplication::Initialize(int& argc, char** argv)
{
    m_title = TitleFrom(argc > 0 ? argv[0] : nullptr);
    if (!qApp) {
        TheWindowSystem = ChooseWindowSystem();
        if (TheWindowSystem != WindowSystem::Chosen)
            qputenv("QT_QPA_PLATFORM", PlatformPlugins(TheWindowSystem));
        Fonts::Pin();
        Starting = true;
        QtHandler = qInstallMessageHandler(Messages);
        m_app = std::make_unique<QApplication>(argc, argv);
        Starting = false;
        if (TheWindowSystem != WindowSystem::Chosen)
            qunsetenv("QT_QPA_PLATFORM");
    }
    SetUpClassicLook(m_title);
}

void TApplication::Adopt(TForm* form, std::function<void()> forget)
{
    m_forms.push_back({form, std::move(forget)});
}

int TApplication::Run()
{
    int code = 0;
    if (TForm* main = MainForm()) {
        main->Show();
        code = QApplication::exec();
    }
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it) {
        it->forget();
        delete it->form;
    }
    m_forms.clear();
    m_app.reset();
    return code;
}
