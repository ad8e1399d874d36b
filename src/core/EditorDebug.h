#pragma once
// Debug logging of the shipped configuration: every call returns at once and
// writes nothing. Callers still build their messages; nothing depends on them.
class EditorDebug {
public:
    template <class T>
    static void Log(const T&) {}
    template <class T>
    static void Log_Green(const T&) {}
    template <class T>
    static void Log_Yellow(const T&) {}
    template <class T>
    static void Log_Red(const T&) {}
    template <class T>
    static void LogWarning(const T&) {}
    template <class T>
    static void LogError(const T&) {}
    template <class T>
    static void LogException(const T&) {}
    static void Assert(bool) {}
};
