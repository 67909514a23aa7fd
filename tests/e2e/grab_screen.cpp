// Saves a picture of the whole X screen, or of the part LEFT,TOP,WIDTH,HEIGHT of it, once the
// point given shows the colour given, which tells that the window has been painted there:
// grab_screen FILE X Y RRGGBB [LEFT,TOP,WIDTH,HEIGHT]. Ends with status 1 when the point never
// takes the colour within ten seconds.
#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QRect part;
    if (argc == 6) {
        const QStringList numbers = QString::fromLatin1(argv[5]).split(QLatin1Char(','));
        if (numbers.size() == 4)
            part = QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(),
                         numbers[3].toInt());
    }
    if ((argc != 5 && argc != 6) || (argc == 6 && part.isEmpty())) {
        std::fputs("usage: grab_screen FILE X Y RRGGBB [LEFT,TOP,WIDTH,HEIGHT]\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const QColor wanted(QLatin1Char('#') + QLatin1String(argv[4]));
    QElapsedTimer clock;
    clock.start();
    QImage picture;
    do {
        picture = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (picture.valid(x, y) && picture.pixelColor(x, y) == wanted) {
            if (!part.isEmpty())
                picture = picture.copy(part);
            return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        }
        QThread::msleep(100);
    } while (clock.elapsed() < 10'000);
    std::fprintf(stderr, "grab_screen: (%d, %d) is %s, not %s\n", x, y,
                 qPrintable(picture.valid(x, y) ? picture.pixelColor(x, y).name() : "outside"),
                 argv[4]);
    return 1;
}
