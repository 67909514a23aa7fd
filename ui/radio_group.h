#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace vantor::ui {

// A framed group of radio buttons with one selected item index (-1: none).
class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const;
    QRadioButton* button(int index) const;

    int itemIndex() const { return index_; }
    // Selects the item, or none with -1; out-of-range indexes are ignored. A new index acts as
    // the user's choice of it.
    void setItemIndex(int index);

  signals:
    // Every change of the index, to none included.
    void indexChanged(int index);
    // A change to an item, by the user or by code; choosing the selected item raises nothing.
    void itemClicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void onToggled(int index, bool checked);
    void placeButtons();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    int index_ = -1;
};

}  // namespace vantor::ui
