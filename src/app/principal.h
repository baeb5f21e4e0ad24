#pragma once
// The main window: a launcher strip, the title, and a status bar with the version,
// a clock and the company name.

#include <QMainWindow>

class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class TDM;

class TfPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfPrincipal(TDM& dm, QWidget* parent = nullptr);

    // Every character but / \ . , - ( ) in order; "" when what is left is blank.
    static QString LimpaString(const QString& texto);
    // "Versão <product>" + "   Compilação <build digits>"; a part is empty when its version is.
    static QString textoVersao(const QString& productVersion, const QString& fileVersion);

    QString painel(int i) const;

    QToolButton* btnObras;
    QToolButton* btnFazBackup;
    QToolButton* btnRestaura;
    QToolButton* btnScripts;
    QToolButton* btnSair;
    QToolButton* btnLogo;
    QLabel* lblTitulo;
    QStatusBar* sbQDX;
    QTimer* Timer1;

private slots:
    void Timer1Timer();
    void btnObrasClick();
    void btnFazBackupClick();
    void btnScriptsClick();
    void btnLogoClick();
    void btnSairClick();

private:
    void FormCreate();
    TDM& m_dm;
    QLabel* m_paineis[3];
};
