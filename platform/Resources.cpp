#include "Resources.h"

#include <QDir>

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

namespace Resources {

QImage Picture(const String& name)
{
    InitPictures();
    return QImage(QStringLiteral(":/pictures/") + QString::fromStdString(name));
}

} // namespace Resources
