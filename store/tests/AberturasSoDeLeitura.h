#pragma once
#include <sqlite3.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/dao/Database.h"

namespace store {

// Counts, while it lives, the openings of a database file read-only (as the
// start's look at a folder's history opens the shop's files, beside the
// program's own connections), through a file system layer put over the
// default one.
class AberturasSoDeLeitura {
 public:
  AberturasSoDeLeitura() {
    {
      QTemporaryDir dir;  // the program's own layer put in place first
      dao::CreateDatabase(dir.filePath("preparo.mdb")).Close();
    }
    de_ = sqlite3_vfs_find(nullptr);
    conta_ = *de_;
    conta_.zName = "balcora-conta-aberturas";
    conta_.pAppData = this;
    conta_.xOpen = [](sqlite3_vfs* v, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida) {
      auto* self = static_cast<AberturasSoDeLeitura*>(v->pAppData);
      if ((flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY)) {
        ++self->n;
        self->arquivos << QFile::decodeName(nome);
      }
      return self->de_->xOpen(self->de_, nome, f, flags, saida);
    };
    sqlite3_vfs_register(&conta_, 1);
  }
  ~AberturasSoDeLeitura() {
    sqlite3_vfs_unregister(&conta_);
    sqlite3_vfs_register(de_, 1);
  }
  int n = 0;
  QStringList arquivos;  // each file opened so, as often as it was

 private:
  sqlite3_vfs* de_ = nullptr;
  sqlite3_vfs conta_{};
};

}  // namespace store
