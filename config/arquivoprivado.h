#pragma once
// Files that hold patient data (names, addresses, prescriptions) or the error
// log are readable and writable by their owner only, never by every account
// of the machine.
#include <QFile>

// Opens for writing (creating when needed) with owner-only permissions, never
// through a symbolic link at the name (config/arquivosemlink.h); a file that
// already exists with wider ones is narrowed. Why it cannot be opened, empty
// once open.
QString AbreArquivoPrivado(QFile &arquivo, QIODevice::OpenMode modo);

// The permissions those files get.
constexpr QFileDevice::Permissions kPermissoesPrivadas = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
