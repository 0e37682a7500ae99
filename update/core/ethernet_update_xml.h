#pragma once
// The outside Ethernet updater's parameter file "Ethernet_Update.xml": the device's address,
// its ports and protection constants, and one operation per file to write (Daskel and Luntar;
// Luntar adds the operations of its ESP32 module).

#include <QByteArray>
#include <QString>

struct Ethernet_Update_Choice {
    int model = 0;           // MODEL_DASKEL or MODEL_LUNTAR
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

// Writes the file to path whole and atomically. False with the reason in error.
bool Write_Ethernet_Update_Xml(const QString& path, const Ethernet_Update_Choice& choice, QString& error);
