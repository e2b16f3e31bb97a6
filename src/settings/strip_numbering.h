#pragma once
#include <QString>
#include <QStringList>

// Strip numbers: a strip is known by its name and by a number made from it, which keeps strips
// apart on the local network (the announcement and network-remote ports follow it).
namespace kaq::settings {

// The number of a strip name, which is upper-cased in place: a number below 128 as it is, a
// letter and a digit from 127 ("A1" is 128), any other name 512 plus its place in
// `stripNames`, where a new name is added at the end.
int StripNameToNumber(QString& name, QStringList& stripNames);

// The strip's own port: it announces from it and network remotes connect to it; the
// announcement goes to the port below.
int StripLocalPort(int stripNumber);
// Both ports of the strip lie within 1..65535 (strip numbers 1..32767).
bool StripPortsValid(int stripNumber);

}  // namespace kaq::settings
