#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnix WYSIWYG Quendrel"));
    QMainWindow window;
    window.resize(602, 476);
    window.show();
    return QApplication::exec();
}
