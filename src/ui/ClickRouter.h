#pragma once

#include <QObject>

#include "BusyPresses.h"
#include "DoubleClickPairing.h"

class QWidget;

// Gives mouse presses to the control the platform this program was designed
// for would give them to, where Qt decides otherwise. Installed on the
// application as an event filter, it sees each press at its first delivery
// and hands it to its two jobs in turn: the presses of a busy section
// (BusyPresses) first, as they may go to another control, then the pairing
// of double clicks (DoubleClickPairing) on the control that takes them.
class ClickRouter : public QObject
{
    Q_OBJECT
public:
    explicit ClickRouter(QObject *parent = nullptr);
    ~ClickRouter() override;

    // See DoubleClickPairing::setControl.
    static void setControl(QWidget *part, QWidget *control)
    {
        DoubleClickPairing::setControl(part, control);
    }

    // For as long as it lives, presses stamped within its time go to the
    // widgets of `window` that were under them when it began.
    class BusySection
    {
    public:
        BusySection(ClickRouter &router, QWidget *window) : m_router(router)
        {
            m_router.m_busy.begin(window);
        }
        ~BusySection() { m_router.m_busy.end(); }
        BusySection(const BusySection &) = delete;
        BusySection &operator=(const BusySection &) = delete;

    private:
        ClickRouter &m_router;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BusyPresses m_busy;
    DoubleClickPairing m_pairs;
};
