/*
 * Watches two GNOME settings and reduces them to one high-contrast scheme. The constructor loads
 * GIO at run time, opens whichever settings objects exist, connects to their change signals and
 * takes a first reading. Each later signal comes through settingChanged() to reread(), which reads
 * both values afresh and emits changed() only if the resulting scheme differs. Off GNOME, or
 * without GIO, m_gio stays null and the scheme stays None.
 */
#include "DesktopContrast.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <type_traits>
#include <utility>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif

namespace {

const char A11ySchema[] = "org.gnome.desktop.a11y.interface";
const char InterfaceSchema[] = "org.gnome.desktop.interface";

bool onGnome()
{
    // The variable is a colon-separated list: "ubuntu:GNOME" matches by its second entry. The
    // prefix test also accepts names such as "GNOME-Classic". Unset, it matches nothing.
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP");
    for (const QByteArray &desktop : desktops.split(':'))
        if (desktop.startsWith("GNOME"))
            return true;
    return false;
}

} // namespace

// GIO's functions, looked up by name: the program does not link GIO, so
// it costs nothing where it is not asked (the types are GIO's, opaque here).
struct DesktopContrast::Gio
{
    void *library = nullptr;
    void *(*sourceDefault)() = nullptr;
    void *(*lookup)(void *source, const char *id, int recursive) = nullptr;
    int (*hasKey)(void *schema, const char *key) = nullptr;
    void (*schemaUnref)(void *schema) = nullptr;
    void *(*settingsNew)(const char *id) = nullptr;
    int (*getBoolean)(void *settings, const char *key) = nullptr;
    char *(*getString)(void *settings, const char *key) = nullptr;
    void (*free)(void *memory) = nullptr;
    unsigned long (*connect)(void *instance, const char *signal, void (*handler)(), void *data,
                             void *destroy, int flags) = nullptr;
    void (*disconnect)(void *instance, unsigned long handler) = nullptr;
    void (*unref)(void *object) = nullptr;

    bool load()
    {
#ifdef Q_OS_LINUX
        library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        // Casts the untyped address from dlsym to the type of the member it fills, so each
        // member's declaration must match GIO's C signature.
        auto find = [this](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(library, name));
            return function != nullptr;
        };
        // Stops at the first name not found; the constructor then discards the whole table, so a
        // kept m_gio has every pointer set.
        return find(sourceDefault, "g_settings_schema_source_get_default")
               && find(lookup, "g_settings_schema_source_lookup")
               && find(hasKey, "g_settings_schema_has_key")
               && find(schemaUnref, "g_settings_schema_unref")
               && find(settingsNew, "g_settings_new") && find(getBoolean, "g_settings_get_boolean")
               && find(getString, "g_settings_get_string") && find(free, "g_free")
               && find(connect, "g_signal_connect_data")
               && find(disconnect, "g_signal_handler_disconnect") && find(unref, "g_object_unref");
#else
        return false;
#endif
    }

    // The settings of `schema` when it is installed with `key`; null
    // otherwise (GIO ends the program on a schema it does not know).
    void *settings(const char *schema, const char *key)
    {
        void *source = sourceDefault();
        // The 1 makes the lookup search the parent sources too. The schema found is a reference of
        // our own, released below, whereas the default source is only borrowed.
        void *found = source ? lookup(source, schema, 1) : nullptr;
        if (!found)
            return nullptr;
        // Checked because GIO also ends the program when a key missing from the schema is read.
        const bool known = hasKey(found, key);
        schemaUnref(found);
        return known ? settingsNew(schema) : nullptr;
    }
};

DesktopContrast::DesktopContrast(QObject *parent) : QObject(parent)
{
    if (!onGnome())
        return;
    // GIO is never unloaded: the types it registers stay in the process.
    auto gio = std::make_unique<Gio>();
    if (!gio->load())
        return;
    m_gio = std::move(gio);
    // Either object may be null on its own; reread() then treats the switch as off or the theme as
    // empty.
    m_a11y = m_gio->settings(A11ySchema, "high-contrast");
    m_interface = m_gio->settings(InterfaceSchema, "gtk-theme");
    for (auto [settings, handler] :
         {std::pair(m_a11y, &m_a11yHandler), std::pair(m_interface, &m_interfaceHandler)}) {
        // The signal name has no key detail, so a change to any key of the schema calls the
        // handler.
        if (settings)
            *handler = m_gio->connect(
                settings, "changed", reinterpret_cast<void (*)()>(&DesktopContrast::settingChanged),
                this, nullptr, 0);
    }
    // Must follow the connecting: GSettings guarantees the signal for a key only once it has been
    // read with a handler connected.
    reread();
}

DesktopContrast::~DesktopContrast()
{
    if (!m_gio)
        return;
    for (auto [settings, handler] :
         {std::pair(m_a11y, m_a11yHandler), std::pair(m_interface, m_interfaceHandler)}) {
        if (settings) {
            // The handler carries a bare pointer to this object, and unref gives up only our
            // reference, so the handler has to go first.
            m_gio->disconnect(settings, handler);
            m_gio->unref(settings);
        }
    }
}

DesktopContrast::Scheme DesktopContrast::schemeOf(bool highContrastSwitch, const QString &gtkTheme)
{
    // Tested before the switch, so the inverse theme stays Inverse with the switch on. The switch
    // on with "Adwaita" gives Light.
    if (gtkTheme == QLatin1String("HighContrastInverse"))
        return Inverse;
    if (highContrastSwitch || gtkTheme == QLatin1String("HighContrast"))
        return Light;
    return None;
}

void DesktopContrast::reread()
{
    const bool on = m_a11y && m_gio->getBoolean(m_a11y, "high-contrast");
    QString theme;
    if (m_interface) {
        // The string is allocated by GLib for the caller; fromUtf8 copies it, and GLib's own
        // g_free must release it.
        char *name = m_gio->getString(m_interface, "gtk-theme");
        theme = QString::fromUtf8(name);
        m_gio->free(name);
    }
    const Scheme now = schemeOf(on, theme);
    // Unrelated keys of the two schemas, a font for instance, end here without a signal.
    if (now == m_scheme)
        return;
    m_scheme = now;
    emit changed();
}

// Static, since GIO calls it as a plain C function; the object comes back as the data pointer
// given at connecting. The key is ignored because the scheme depends on both settings together.
void DesktopContrast::settingChanged(void *, const char *, void *self)
{
    static_cast<DesktopContrast *>(self)->reread();
}
