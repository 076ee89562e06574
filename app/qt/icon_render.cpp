// Build tool: renders the SVG icon to the PNG sizes the window embeds, so the program decodes a
// small PNG on demand instead of loading an SVG renderer before its window can show.
// Usage: scalvane_icon_render <icon.svg> <output-folder> <size>...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: scalvane_icon_render <icon.svg> <output-folder> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "scalvane_icon_render: cannot read %s\n", argv[1]);
        return 1;
    }
    QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath(QStringLiteral("."));
    for (int i = 3; i < argc; ++i) {
        int size = QString::fromLocal8Bit(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        QString file = out.filePath(QStringLiteral("scalvane-%1.png").arg(size));
        if (!image.save(file)) {
            std::fprintf(stderr, "scalvane_icon_render: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
