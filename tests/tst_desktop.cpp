// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The game is one application to the desktop: Qt's desktop file name, the
// desktop entry's file name, the AppStream id and its launchable are the one
// application id, and the entry's StartupWMClass is the window class that the
// application name gives the window.

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QXmlStreamReader>

namespace {

QString Resource(const QString& file)
{
    const QString found = QFINDTESTDATA(QStringLiteral("../resources/") + file);
    return found.isEmpty() ? QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../resources/")
                                 + file
                           : found;
}

QString DesktopKey(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void oneApplicationId()
    {
        FreshForm form;
        const QString id = QGuiApplication::desktopFileName();
        QVERIFY2(id.count(QLatin1Char('.')) >= 2, qPrintable(QStringLiteral("not a reverse-DNS id: ") + id));

        const QString desktop = Resource(id + QStringLiteral(".desktop"));
        QVERIFY2(QFileInfo::exists(desktop), qPrintable(QStringLiteral("no desktop entry ") + desktop));
        QCOMPARE(DesktopKey(desktop, QStringLiteral("Icon")), id);
        // Qt's window class on X11 is the application name, first letter raised.
        QString windowClass = QCoreApplication::applicationName();
        windowClass[0] = windowClass[0].toUpper();
        QCOMPARE(DesktopKey(desktop, QStringLiteral("StartupWMClass")), windowClass);

        QFile metainfo(Resource(id + QStringLiteral(".metainfo.xml")));
        QVERIFY2(metainfo.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("no metainfo for ") + id));
        QString componentId, launchable;
        QXmlStreamReader xml(&metainfo);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("id"))
                componentId = xml.readElementText();
            else if (xml.name() == QLatin1String("launchable"))
                launchable = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(componentId, id);
        QCOMPARE(launchable, id + QStringLiteral(".desktop"));
    }
};

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
