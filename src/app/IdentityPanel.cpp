#include "app/IdentityPanel.h"

#include "app/AppIcon.h"
#include "core/Version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace markora {

IdentityPanel::IdentityPanel(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon::pixmap(64));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    auto* title = new QLabel(applicationTitle(), this);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setItalic(true);
    title->setFont(f);
    auto* kind = new QLabel(QStringLiteral("(Sekolah Rendah)"), this);
    QFont k = kind->font();
    k.setBold(true);
    k.setItalic(true);
    kind->setFont(k);
    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont v = version->font();
    v.setBold(true);
    version->setFont(v);
    version->setStyleSheet(QStringLiteral("color: grey"));
    lines->addWidget(title);
    lines->addWidget(kind);
    lines->addWidget(version);
    lines->addStretch();
    row->addLayout(lines);
}

} // namespace markora
