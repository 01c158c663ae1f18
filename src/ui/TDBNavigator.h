#pragma once

#include <QWidget>
#include <array>

class QToolButton;
class TDataSource;
class TFDQuery;

// A record navigator with the First, Prior, Next and Last buttons, side by
// side. Each button asks the query for its move; the buttons are enabled
// from the query's beginning and end flags on every notification. Prior and
// Next repeat while held. The buttons are tab stops and take Space or Enter
// (a keyboard user has no other way to step through the poems); a click
// of the pointer leaves the focus where it was.
class TDBNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last };
    static constexpr int ButtonWidth = 92;
    static constexpr int ButtonHeight = 33;
    static constexpr int RepeatDelay = 400;    // ms from the press to the first repeat
    static constexpr int RepeatInterval = 100; // ms between repeats

    explicit TDBNavigator(QWidget *parent = nullptr);

    void setDataSource(TDataSource *source);

    QToolButton *button(Button which) const { return m_buttons[which]; }

    // Re-reads the flags into the buttons' enabled state.
    void updateButtons();

    // The button's press, as a click makes it; `refused` if it is disabled.
    void press(Button which);

signals:
    // A button was pressed and its move made.
    void moved(TDBNavigator::Button which);
    // A button was asked for while disabled (at either end of the set).
    void refused(TDBNavigator::Button which);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFDQuery *query() const;
    void click(Button which);

    TDataSource *m_source = nullptr;
    std::array<QToolButton *, 4> m_buttons{};
};
