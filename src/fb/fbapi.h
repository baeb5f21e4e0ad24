#pragma once
// Shared by the Firebird layer's own files (fb.cpp, servicos.cpp, scriptsql.cpp): a
// status per call, handles released on every path, Firebird's errors as fb::Error.
// The rest of the program uses fb.h only.

#include "fb.h"

#include <firebird/Interface.h>

namespace fb {

Firebird::IMaster* master();

// One status per call, disposed on every path.
struct Status {
    Firebird::ThrowStatusWrapper w{master()->getStatus()};
    ~Status() { w.dispose(); }
    Firebird::ThrowStatusWrapper* operator&() { return &w; }
};

Error errorOf(const Firebird::FbException& e);

// Prepares a statement, its text passed with its length. A text holding U+0000 is refused
// (Error): a NUL ends the statement for whatever reads it as a C string.
Firebird::IStatement* prepara(Status& st, Firebird::IAttachment* att, Firebird::ITransaction* tra, const QString& sql,
                              unsigned dialeto);

template <typename T> struct Released {
    T* p = nullptr;
    Released() = default;
    explicit Released(T* q) : p(q) {}
    ~Released()
    {
        if (!p)
            return;
        if constexpr (requires { p->release(); })
            p->release();
        else
            p->dispose();
    }
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    T* operator->() const { return p; }
    T* take()
    {
        T* q = p;
        p = nullptr;
        return q;
    }
};

} // namespace fb
