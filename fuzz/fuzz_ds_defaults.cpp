// DSdefaults.kaq as the data folder may hold it: read item by item, never more than it says.
#include <QByteArray>
#include <cstdint>

#include "doublestrip/ds_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kaq::doublestrip::DSDefaultsRead read = kaq::doublestrip::ParseDSDefaults(bytes);
    // Items are read in order: none after one that failed.
    if (!read.MasterOnly && (read.Port || read.UseDoubleStrip || read.AutoChoice)) __builtin_trap();
    if (!read.Port && (read.UseDoubleStrip || read.AutoChoice)) __builtin_trap();
    if (!read.UseDoubleStrip && read.AutoChoice) __builtin_trap();
    if (read.AutoChoice) {
        const kaq::doublestrip::DSDefaults d{*read.MasterOnly, *read.Port, *read.UseDoubleStrip, *read.AutoChoice};
        const kaq::doublestrip::DSDefaultsRead again = kaq::doublestrip::ParseDSDefaults(WriteDSDefaults(d));
        if (again.MasterOnly != d.MasterOnly || again.UseDoubleStrip != d.UseDoubleStrip ||
            again.AutoChoice != d.AutoChoice)
            __builtin_trap();
    }
    return 0;
}
