// The window under the desktop styles that Debian ships, and under Fusion and Windows with a dark
// palette, judged from its pixels: every button, combo box, edit and label reads (4.5:1, or the
// design's own pair), no caption is clipped, the drop-down lists keep the design's colours, and
// the focus shows on every control that takes it.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <map>
#include <optional>
#include <vector>

#include "colours.h"
#include "window_fixture.h"

using namespace vantor;
using namespace vantor::test;

namespace {

struct Colours {
    QColor text;
    QColor ground;
};

// Within `area` of `image`: the ground is the commonest colour, the text the one with the most
// contrast to it that at least three pixels come near (within 15 % of its contrast): a glyph's
// core, however small the text and however its edges are smoothed, not one stray pixel.
std::optional<Colours> textColours(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    if (counts.empty())
        return std::nullopt;
    auto commonest = std::max_element(counts.begin(), counts.end(),
                                      [](auto& a, auto& b) { return a.second < b.second; });
    const QColor ground = QColor::fromRgb(commonest->first);
    std::vector<std::pair<double, int>> byContrast;  // contrast to the ground, pixels
    std::map<double, QColor> colourOf;
    for (const auto& [rgb, n] : counts) {
        if (rgb == commonest->first)
            continue;
        const QColor c = QColor::fromRgb(rgb);
        byContrast.emplace_back(contrast(c, ground), n);
        colourOf[byContrast.back().first] = c;
    }
    std::sort(byContrast.rbegin(), byContrast.rend());
    for (const auto& [ratio, n] : byContrast) {
        int near = 0;
        for (const auto& [other, m] : byContrast) {
            if (other <= ratio && other >= 1 + (ratio - 1) * 0.85)
                near += m;
        }
        if (near >= 3)
            return Colours{colourOf[ratio], ground};
    }
    return std::nullopt;
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
           std::abs(a.blue() - b.blue()) <= 40;
}

// The design's own pairs that read below 4.5:1: SpeedButton3's red caption on the window's grey.
bool designPair(const Colours& c) {
    return near(c.text, QColor(255, 0, 0)) && near(c.ground, QColor(214, 214, 214));
}

// A control whose text the test reads, where the text lies and how wide it is.
struct Caption {
    QWidget* control;
    QString text;
    QRect area;         // in the control
    QRect room;         // what the style leaves for the text, in the control
    bool edit = false;  // an edit scrolls its text: only its height must hold it
};

QList<Caption> captions(const QWidget& window) {
    QList<Caption> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->objectName().isEmpty())
            continue;
        QStyle* style = w->style();
        const QRect r = w->rect();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().trimmed().isEmpty())
                out.append({w, label->text(), label->contentsRect(), label->contentsRect()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().trimmed().isEmpty())
                continue;
            QRect room = r.adjusted(2, 2, -2, -2);
            QRect area = r.adjusted(3, 3, -3, -3);
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                QStyleOptionButton opt;
                opt.initFrom(w);
                opt.text = button->text();
                room = style->subElementRect(qobject_cast<QCheckBox*>(w)
                                                 ? QStyle::SE_CheckBoxContents
                                                 : QStyle::SE_RadioButtonContents,
                                             &opt, w);
                area = room;
            }
            out.append({w, button->text(), area, room});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty()) {
            QStyleOptionFrame opt;
            opt.initFrom(w);
            opt.rect = r;
            opt.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, w);
            opt.features = QStyleOptionFrame::None;
            const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &opt, w)
                                   .marginsRemoved(edit->textMargins())
                                   .adjusted(0, 1, 0, -1);  // the edit's own margin
            out.append({w, edit->text(), r.adjusted(3, 3, -3, -3), room, true});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(w);
            opt.rect = r;
            opt.currentText = combo->currentText();
            opt.subControls = QStyle::SC_All;
            const QRect field =
                style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w);
            out.append({w, combo->currentText(), field, field});
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().trimmed().isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(w);
            opt.rect = r;
            opt.text = group->title();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title =
                style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, w);
            out.append({w, group->title(), title, title});
        }
    }
    return out;
}

// The same pixels, but for the rounding of nearly transparent ones that premultiplied alpha
// brings: a picture scaled up from a smaller one differs everywhere along its edges.
bool samePicture(const QImage& drawn, const QImage& made) {
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage b = made.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const bool opaqueEnough = qAlpha(q) >= 64;
            if (std::abs(qAlpha(p) - qAlpha(q)) > 1 ||
                (opaqueEnough &&
                 (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                  std::abs(qBlue(p) - qBlue(q)) > 2))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class StyleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void looks_data();
    void controlsReadAndKeepTheirCaptions_data() { looks_data(); }
    void controlsReadAndKeepTheirCaptions();
    void dropDownListsKeepTheDesign_data() { looks_data(); }
    void dropDownListsKeepTheDesign();
    void focusShows_data() { looks_data(); }
    void focusShows();
    void picturesAtScalesOneToThree();

  private:
    bool applyLook();
    QPalette palette_;
};

void StyleTest::initTestCase() {
    palette_ = QApplication::palette();
}

void StyleTest::cleanup() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette_);
}

void StyleTest::looks_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Adwaita-Dark") << "Adwaita-Dark" << false;
    QTest::newRow("Adwaita") << "Adwaita" << false;
    QTest::newRow("Fusion, dark palette") << "Fusion" << true;
    QTest::newRow("Windows, dark palette") << "Windows" << true;
}

// The desktop's style for the whole application, with its own palette or a dark one, as the
// desktop sets them before the window opens.
bool StyleTest::applyLook() {
    QFETCH(QString, style);
    QFETCH(bool, dark);
    QStyle* s = QStyleFactory::create(style);
    if (!s)
        return false;
    QApplication::setStyle(s);
    if (dark)
        QApplication::setPalette(darkPalette(45));
    return true;
}

void StyleTest::controlsReadAndKeepTheirCaptions() {
    QVERIFY2(applyLook(), "the style is not installed (adwaita-qt6)");
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    const QList<Caption> shown = captions(*w);
    const QImage image = w->grab().toImage();
    int read = 0;
    for (const Caption& c : shown) {
        const QString name = c.control->objectName();
        const QFontMetrics fm = c.control->fontMetrics();
        // Clipped neither by the style's room nor by the control's parent.
        if (!c.edit) {
            QVERIFY2(fm.horizontalAdvance(c.text) <= c.room.width(),
                     qPrintable(QString("%1: \"%2\" is %3 px wide in %4 px")
                                    .arg(name, c.text)
                                    .arg(fm.horizontalAdvance(c.text))
                                    .arg(c.room.width())));
        }
        QVERIFY2(fm.height() <= c.room.height(), qPrintable(QString("%1: text %2 px high in %3 px")
                                                                .arg(name)
                                                                .arg(fm.height())
                                                                .arg(c.room.height())));
        const QRect inParent = c.control->geometry();
        QVERIFY2(c.control->parentWidget()->rect().contains(inParent), qPrintable(name));

        const QRect area(c.control->mapTo(w.get(), c.area.topLeft()), c.area.size());
        const std::optional<Colours> colours = textColours(image, area);
        QVERIFY2(colours, qPrintable(QString("%1: \"%2\" not drawn").arg(name, c.text)));
        const double ratio = contrast(colours->text, colours->ground);
        QVERIFY2(ratio >= 4.5 || designPair(*colours),
                 qPrintable(QString("%1: %2 on %3, %4:1")
                                .arg(name, colours->text.name(), colours->ground.name())
                                .arg(ratio, 0, 'f', 2)));
        ++read;
    }
    QVERIFY2(read >= 40, qPrintable(QString::number(read)));
}

// The drop-down lists of the drive and filter lists show their entries in the design's colours
// and font, whatever the desktop's palette.
void StyleTest::dropDownListsKeepTheDesign() {
    QVERIFY2(applyLook(), "the style is not installed (adwaita-qt6)");
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    for (const char* name : {"DriveComboBox1", "FilterComboBox1"}) {
        auto* combo = control<QComboBox>(*w, name);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QCOMPARE(view->font().pixelSize(), combo->font().pixelSize());
        QCOMPARE(view->font().bold(), combo->font().bold());
        const QImage image = view->viewport()->grab().toImage();
        const int row = combo->count() > 1 ? combo->count() - 1 : 0;  // one not selected
        const QRect item = view->visualRect(view->model()->index(row, 0));
        const std::optional<Colours> colours = textColours(image, item.adjusted(2, 1, -2, -1));
        QVERIFY2(colours, name);
        if (combo->count() > 1) {
            QVERIFY2(near(colours->text, QColor(128, 0, 0)) && near(colours->ground, Qt::white),
                     qPrintable(QString("%1: %2 on %3")
                                    .arg(name, colours->text.name(), colours->ground.name())));
        }
        QVERIFY(contrast(colours->text, colours->ground) >= 4.5);
        combo->hidePopup();
    }
}

// Every control that takes the focus shows it: a ring of the design's navy around it, on the
// window's grey, where none was while the window itself held the focus.
void StyleTest::focusShows() {
    QVERIFY2(applyLook(), "the style is not installed (adwaita-qt6)");
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    const QColor navy(0, 0, 128);
    auto ringShare = [&](QWidget* c, const QImage& image) {
        const QRect at(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        const QRect parent(c->parentWidget()->mapTo(w.get(), QPoint(0, 0)),
                           c->parentWidget()->size());
        const QRect band = at.adjusted(-2, -2, 2, 2) & parent;
        int all = 0;
        int ring = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                if (at.contains(x, y))
                    continue;
                ++all;
                ring += QColor(image.pixel(x, y)) == navy;
            }
        }
        return all ? double(ring) / all : 0.0;
    };
    QList<QWidget*> focusable;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->isVisibleTo(w.get()) && (c->focusPolicy() & Qt::TabFocus) && c->isEnabled() &&
            !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")) &&
            c->focusProxy() == nullptr) {
            focusable.append(c);
        }
    }
    QVERIFY(focusable.size() >= 20);
    w->setFocus();
    const QImage unfocused = w->grab().toImage();
    for (QWidget* c : focusable) {
        c->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), c);
        QVERIFY(QTest::qWaitFor([&] {
            auto* ring = w->findChild<QWidget*>(QStringLiteral("focusRing"));
            return ring && ring->isVisible();
        }));
        const double before = ringShare(c, unfocused);
        const double after = ringShare(c, w->grab().toImage());
        QVERIFY2(after >= 0.6 && before < 0.3,
                 qPrintable(QString("%1: ring %2 of its band, %3 unfocused")
                                .arg(c->objectName())
                                .arg(after)
                                .arg(before)));
    }
}

// The arrow of "Traiter" and the window's icon are drawn at scales 1 to 3 from pictures made for
// each, never from a smaller one scaled up.
void StyleTest::picturesAtScalesOneToThree() {
    ProgramFolder folder;
    auto w = openWindow(folder.paths());
    const QIcon arrow = control<QToolButton>(*w, "SpeedButton1")->icon();
    for (int scale : {1, 2, 3}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        for (auto [mode, file] :
             {std::pair{QIcon::Normal, "arrow"}, std::pair{QIcon::Disabled, "arrow_disabled"}}) {
            const QImage drawn = arrow.pixmap(QSize(16, 16), scale, mode).toImage();
            const QImage made(QStringLiteral(":/vantor/%1%2.png").arg(file, suffix));
            QCOMPARE(made.size(), QSize(16, 16) * scale);
            QVERIFY2(samePicture(drawn, made),
                     qPrintable(QString("%1 at scale %2").arg(file).arg(scale)));
        }
        for (int size : {16, 32, 48}) {
            QVERIFY2(w->windowIcon().availableSizes().contains(QSize(size, size) * scale),
                     qPrintable(QString("no %1 px icon").arg(size * scale)));
        }
    }
}

QTEST_MAIN(StyleTest)
#include "style_test.moc"
