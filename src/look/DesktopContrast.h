#pragma once

#include <QObject>

#include <memory>

// The high-contrast scheme the desktop asks for, read where the desktop
// keeps it, at start and whenever it changes.
//
// GNOME keeps it in GSettings: org.gnome.desktop.a11y.interface
// high-contrast (the switch in GNOME's settings), and the GTK theme
// org.gnome.desktop.interface gtk-theme (HighContrast or HighContrastInverse
// chosen as a theme). These are read through GIO as GNOME's own programs
// read them: from the dconf database in memory, no round trip to another
// process (the settings portal would make the first picture wait for one),
// and GIO tells of a change through the main loop that Qt runs. Qt's gtk3
// theme (6.4) hands out its default light palette under both themes, so it
// cannot be asked. GIO is loaded only on a GNOME desktop (XDG_CURRENT_DESKTOP)
// that has the schemas; under the gtk3 theme GTK has loaded it already.
//
// Windows tells the scheme itself through the system colours, which Qt's
// palette follows; there this object never reports one.
class DesktopContrast : public QObject
{
    Q_OBJECT
public:
    enum Scheme {
        None,
        Light,   // dark text on a light face (GNOME's HighContrast)
        Inverse, // light text on a dark face (HighContrastInverse)
    };

    explicit DesktopContrast(QObject *parent = nullptr);
    ~DesktopContrast() override;

    Scheme scheme() const { return m_scheme; }

    // The scheme that the two GNOME settings mean: the theme names its
    // variant; the switch alone means the light HighContrast, as GNOME
    // draws it.
    static Scheme schemeOf(bool highContrastSwitch, const QString &gtkTheme);

signals:
    void changed();

private:
    void reread();
    static void settingChanged(void *settings, const char *key, void *self);

    struct Gio;
    std::unique_ptr<Gio> m_gio;
    void *m_a11y = nullptr;      // GSettings of org.gnome.desktop.a11y.interface
    void *m_interface = nullptr; // GSettings of org.gnome.desktop.interface
    unsigned long m_a11yHandler = 0;
    unsigned long m_interfaceHandler = 0;
    Scheme m_scheme = None;
};
