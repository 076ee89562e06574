// Icon 128 from the compiled-in resources: PNGs rendered from resources/icon/scalvane.svg at
// build time. QIcon decodes a size only when something asks for it.
#include "app/qt/app_icon.h"

// The resources live in a static library; nothing would pull them in without this.
static void InitIconResources() { Q_INIT_RESOURCE(scalvane_icons); }

QIcon AppIcon() {
    static const QIcon icon = [] {
        InitIconResources();
        QIcon result;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            result.addFile(QStringLiteral(":/scalvane/scalvane-%1.png").arg(size), QSize(size, size));
        return result;
    }();
    return icon;
}
