// The fair floor of the reader's start-up: a Qt Widgets program that shows
// one line of text in a window of the main window's size. Unlike an empty
// window it pays for the font configuration, as every program with text does.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("one line"));
    window.resize(702, 574);
    // Laid out as any program lays out its text: the layout asks the label
    // for its size before the window is shown, which loads the font.
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Zelmor összes költeménye")), 0, Qt::AlignTop);
    window.show();
    return app.exec();
}
