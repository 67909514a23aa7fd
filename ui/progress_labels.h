#pragma once

#include <QFont>
#include <QObject>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QLabel;

namespace vantor::ui {

// Label13's count and Label28's totals, which change every few entries: during a walk they
// reach the labels at each handling of events rather than each time, and Label13's size is
// measured once per number of digits while its font's digits share one advance.
class ProgressLabels : public QObject {
    Q_OBJECT
  public:
    ProgressLabels(QLabel& progress, QLabel& total);

    // Label13's text; a count, during a walk, waits for present().
    void setProgress(const QString& text, bool walking);
    // Label28's text at once; its size, which costs a measure of the text, waits for present().
    void setTotal(const QString& text);
    // Brings the labels up to what they were given: before each handling of events and once a
    // walk is over, and from the event loop, before anything is painted.
    void present();

  private:
    void showCount(const QString& caption);
    void queuePresent();

    QLabel& progress_;
    QLabel& total_;
    std::optional<QString> pendingProgress_;
    bool totalUnfitted_ = false;
    bool presentQueued_ = false;
    std::vector<QSize> sizes_;  // Label13's size by number of digits
    QFont font_;
    bool digitsEven_ = false;
};

}  // namespace vantor::ui
