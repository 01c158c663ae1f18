#pragma once

#include <QWidget>
#include <array>

class QToolButton;
class TDataSource;
class TFDQuery;

// A record navigator with the First, Prior, Next and Last buttons, side by
// side. Each button asks the query for its move; the buttons are enabled
// from the query's beginning and end flags on every notification. Prior and
// Next repeat while held. Takes no keyboard focus.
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

private:
    TFDQuery *query() const;
    void click(Button which);

    TDataSource *m_source = nullptr;
    std::array<QToolButton *, 4> m_buttons{};
};
