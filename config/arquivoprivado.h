#pragma once
// Files that hold patient data (names, addresses, prescriptions) or the error
// log are readable and writable by their owner only, never by every account
// of the machine.
#include <QFile>

// Opens (creating when needed) with owner-only permissions; a file that
// already exists with wider ones is narrowed. False when it cannot be opened.
bool AbreArquivoPrivado(QFile &arquivo, QIODevice::OpenMode modo);

// The permissions those files get.
constexpr QFileDevice::Permissions kPermissoesPrivadas = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
