// Icon 128 from the compiled-in resources: PNGs rendered from resources/icon/scalvane.svg at
// build time (the sizes are listed in icons.cmake).
#include "app/qt/app_icon.h"

#include <QDir>

// The resources live in a static library; nothing would pull them in without this.
static void InitIconResources() { Q_INIT_RESOURCE(scalvane_icons); }

QIcon AppIcon() {
    static const QIcon icon = [] {
        InitIconResources();
        QIcon result;
        for (const QString& name : QDir(QStringLiteral(":/scalvane")).entryList({QStringLiteral("scalvane-*.png")}))
            result.addFile(QStringLiteral(":/scalvane/") + name);
        return result;
    }();
    return icon;
}
