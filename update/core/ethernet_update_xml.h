#pragma once
// The outside Ethernet updater's parameter file "Ethernet_Update.xml": the device's address,
// its ports and protection constants, and one operation per file to write (Daskel, Luntar and
// Cobrin; Luntar adds the operations of its ESP32 module; Cobrin's operations carry no
// internal-data children).

#include "ground/op_result.h"

#include <QByteArray>
#include <QString>

struct Ethernet_Update_Choice {
    int model = 0;           // MODEL_DASKEL, MODEL_LUNTAR or MODEL_COBRIN
    QString ip_address;      // the four address parts joined by "."
    bool firmware = true;    // write the firmware image(s)
    bool read_firm = true;   // read the firmware back
    bool conf = true;        // write the configuration (bank files)
    bool read_conf = true;   // read the configuration back
    QString master_folder;   // folder of the firmware images
    QString project_folder;  // the project; its bank files lie in "bin"
    QString maker_web_name;  // begins the updater's title
};

// The file's text: the root element only (no declaration), UTF-8, no indentation.
// Empty for a model that has no parameter file.
QByteArray Ethernet_Update_Xml(const Ethernet_Update_Choice& choice);

// Writes the file to path whole and atomically; on failure the reason.
Op_Result Write_Ethernet_Update_Xml(const QString& path, const Ethernet_Update_Choice& choice);

// The choice of the combined update dialog's list (0 "Firmware + Configuration", 1 "Firmware",
// 2 "Configuration") and its one read-back box, as the four choices above.
void Set_Update_Option(Ethernet_Update_Choice& choice, int option_index, bool read_back);
