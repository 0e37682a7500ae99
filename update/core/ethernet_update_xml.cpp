/*
 * Builds the Ethernet updater's XML parameter file for Daskel, Cobrin and Luntar and saves it.
 * Ethernet_Update_Xml turns the user's choice into per-model lists of Operation entries. It writes
 * a fixed header, the model's protection values and the main operations, plus a second ESP32 block
 * for Luntar. Write_Ethernet_Update_Xml checks that the texts can go into XML, refuses unsupported
 * models and saves the file atomically.
 */
#include "update/core/ethernet_update_xml.h"

#include "ground/file_save.h"
#include "ground/model_codes.h"
#include "ground/project_xml.h"
#include "project/schema/project_schema.h"

#include <QXmlStreamWriter>

namespace {

// Protection constants the Ethernet updater checks before it writes (per model).
const char* const Daskel_Protections[] = {"0x5A", "0x1A5"};
const char* const Luntar_Protections[] = {"0x3C"};
const char* const Cobrin_Protections[] = {"0x4E"};

// One Operation element. file_name is the full path of the image or bank file to send.
struct Operation {
    QString file_name;
    const char* start_address;
    bool firmware;      // bank type 1 (firmware image) or 2 (configuration file)
    bool write_css;
    const char* address_css;
    bool go_to_app_after;
};

// with_internal_data: the four internal-data children (Cobrin's updater has none).
void Write_Operation(QXmlStreamWriter& w, const Operation& op, const Ethernet_Update_Choice& c, bool with_internal_data)
{
    // Read-back follows the image kind. Firmware entries use read_firm, configuration entries use
    // read_conf, and Luntar's ESP32 entries follow the same rule.
    const bool read_back = op.firmware ? c.read_firm : c.read_conf;
    w.writeStartElement(QStringLiteral("Operation"));
    w.writeTextElement(QStringLiteral("Ope_Protection_Enabled"), QString());
    w.writeTextElement(QStringLiteral("Ope_GoToBoot_Before"), QStringLiteral("0"));
    w.writeTextElement(QStringLiteral("Ope_GoToApp_Before"), QStringLiteral("0"));
    w.writeTextElement(QStringLiteral("Ope_IP_Address"), QString());
    w.writeTextElement(QStringLiteral("Ope_Port"), QStringLiteral("2008"));
    w.writeTextElement(QStringLiteral("Ope_Port_Sec"), QStringLiteral("2007"));
    w.writeTextElement(QStringLiteral("Ope_Erase_Memory"), QStringLiteral("0"));
    w.writeTextElement(QStringLiteral("Ope_FileName"), op.file_name);
    w.writeTextElement(QStringLiteral("Ope_Start_Address"), QLatin1String(op.start_address));
    w.writeTextElement(QStringLiteral("Ope_Memory_Type"), QStringLiteral("0"));
    w.writeTextElement(QStringLiteral("Ope_Bank_Type"), op.firmware ? QStringLiteral("1") : QStringLiteral("2"));
    w.writeTextElement(QStringLiteral("Ope_Read_Back"), read_back ? QStringLiteral("1") : QStringLiteral("0"));
    w.writeTextElement(QStringLiteral("Ope_Write_CSS"), op.write_css ? QStringLiteral("1") : QStringLiteral("0"));
    w.writeTextElement(QStringLiteral("Ope_Address_CSS"), QLatin1String(op.address_css));
    w.writeTextElement(QStringLiteral("Ope_Command_CSS"), QStringLiteral("0x0B"));
    if (with_internal_data) {
        w.writeTextElement(QStringLiteral("Ope_Write_Internal_Data"), QStringLiteral("0"));
        w.writeTextElement(QStringLiteral("Ope_WID_Address"), QStringLiteral("0x78200"));
        w.writeTextElement(QStringLiteral("Ope_WID_Command"), QStringLiteral("0x0B"));
        w.writeTextElement(QStringLiteral("Ope_WID_Data"), QString());
    }
    w.writeTextElement(QStringLiteral("Ope_GoToApp_After"), op.go_to_app_after ? QStringLiteral("1") : QStringLiteral("0"));
    w.writeEndElement();
}

// with_internal_data defaults to true. Only Cobrin's main list passes false; Luntar's ESP32 list
// uses the default.
void Write_Operations(QXmlStreamWriter& w, const QList<Operation>& ops, const Ethernet_Update_Choice& c,
                      bool with_internal_data = true)
{
    w.writeStartElement(QStringLiteral("Operations"));
    for (const Operation& op : ops)
        Write_Operation(w, op, c, with_internal_data);
    w.writeEndElement();
}

} // namespace

// Any other model gives an empty array. Write_Ethernet_Update_Xml turns that into a failure.
QByteArray Ethernet_Update_Xml(const Ethernet_Update_Choice& c)
{
    const bool daskel = c.model == MODEL_DASKEL;
    const bool cobrin = c.model == MODEL_COBRIN;
    if (!daskel && !cobrin && c.model != MODEL_LUNTAR)
        return QByteArray();
    // The master folder gets a trailing "/" so image names can be appended directly. Bank paths
    // come from Project_Files for the model's project folder.
    const QString master = c.master_folder + QLatin1Char('/');
    const Project_Files project{c.model, c.project_folder};

    // The files to write, in order; the last one of a list starts the application.
    QList<Operation> main_ops;
    QList<Operation> esp32_ops;
    // For example, Daskel with both boxes checked gives three entries: simDaskel.sim at 0x8000
    // with go-to-app 0, Bank1, then Bank2 with go-to-app 1. With neither box checked the lists
    // stay empty, and the file still gets an empty Operations element.
    if (daskel) {
        if (c.firmware)
            main_ops.append({master + QStringLiteral("simDaskel.sim"), "0x8000", true, true, "0x78100", !c.conf});
        if (c.conf) {
            main_ops.append({project.Bank_Path(Bank_Image::Bank1), "0x68000", false, false, "0x50100", false});
            main_ops.append({project.Bank_Path(Bank_Image::Bank2), "0x58000", false, false, "0x50100", true});
        }
    } else if (cobrin) {
        if (c.firmware)
            main_ops.append({master + QStringLiteral("SimCobrin.sim"), "0x8000", true, true, "0x78100", !c.conf});
        if (c.conf)
            main_ops.append({project.Bank_Path(Bank_Image::Bank), "0x60000", false, false, "0x50100", true});
    } else {
        if (c.firmware) {
            main_ops.append({master + QStringLiteral("simLuntarK.sim"), "0x8000", true, true, "0x78100", !c.conf});
            esp32_ops.append({master + QStringLiteral("SimLuntar_ESP32.sim"), "0x110000", true, false, "0x78100", !c.conf});
        }
        if (c.conf) {
            main_ops.append({project.Bank_Path(Bank_Image::Bank), "0x54000", false, false, "0x50100", true});
            esp32_ops.append({project.Bank_Path(Bank_Image::ESP32_1), "0x09000", false, false, "0x50100", false});
            esp32_ops.append({project.Bank_Path(Bank_Image::ESP32_2), "0x310000", false, false, "0x50100", true});
        }
    }

    QByteArray out;
    QXmlStreamWriter w(&out);
    // No whitespace is added between elements. writeStartDocument is not called, so the output has
    // no XML declaration.
    w.setAutoFormatting(false);
    w.writeStartElement(QStringLiteral("Ethernet_Update"));
    w.writeTextElement(QStringLiteral("Version"), QStringLiteral("1000"));
    const QString title = daskel ? QStringLiteral(" - SWDaskel Ethernet Update")
                          : cobrin ? QStringLiteral(" - SWCobrin Ethernet Update")
                                   : QStringLiteral(" - SWLuntar Ethernet Update");
    // The title is the maker's web name followed by the model's suffix.
    w.writeTextElement(QStringLiteral("Title"), c.maker_web_name + title);
    w.writeTextElement(QStringLiteral("IP_Address_Dev"), c.ip_address);
    w.writeTextElement(QStringLiteral("Application_Port"), QStringLiteral("10000"));
    w.writeTextElement(QStringLiteral("Boot_Port"), QStringLiteral("2008"));
    w.writeTextElement(QStringLiteral("Boot_Port_Sec"), QStringLiteral("2007"));
    w.writeTextElement(QStringLiteral("Address_Protection"), QStringLiteral("0x78000"));
    w.writeStartElement(QStringLiteral("Protections"));
    if (daskel) {
        for (const char* p : Daskel_Protections)
            w.writeTextElement(QStringLiteral("Protection"), QLatin1String(p));
    } else if (cobrin) {
        for (const char* p : Cobrin_Protections)
            w.writeTextElement(QStringLiteral("Protection"), QLatin1String(p));
    } else {
        for (const char* p : Luntar_Protections)
            w.writeTextElement(QStringLiteral("Protection"), QLatin1String(p));
    }
    w.writeEndElement();
    Write_Operations(w, main_ops, c, !cobrin);
    // Only Luntar gets the ESP32 block, with its own protection address and the ESP32 operations.
    if (!daskel && !cobrin) {
        w.writeStartElement(QStringLiteral("ESP32"));
        w.writeTextElement(QStringLiteral("Address_Protection"), QStringLiteral("0x7800"));
        Write_Operations(w, esp32_ops, c);
        w.writeEndElement();
    }
    w.writeEndElement();
    return out;
}

// option_index 1 selects firmware only and 2 selects configuration only; any other value, such as
// 0, selects both. The single read_back flag applies to both kinds.
void Set_Update_Option(Ethernet_Update_Choice& choice, int option_index, bool read_back)
{
    choice.firmware = option_index != 2;
    choice.conf = option_index != 1;
    choice.read_firm = read_back;
    choice.read_conf = read_back;
}

Op_Result Write_Ethernet_Update_Xml(const QString& path, const Ethernet_Update_Choice& choice)
{
    // A character XML cannot hold (a control character pasted into an address part) would
    // make the file unreadable for the updater.
    for (const QString* text : {&choice.ip_address, &choice.master_folder, &choice.project_folder, &choice.maker_web_name}) {
        if (!Xml_Can_Hold(*text))
            return Op_Result::Failure(QStringLiteral("The Ethernet update parameters hold a character that XML cannot hold."));
    }
    const QByteArray text = Ethernet_Update_Xml(choice);
    if (text.isEmpty())
        return Op_Result::Failure(QStringLiteral("No Ethernet update parameters for this model."));
    // On success the save result is returned unchanged.
    const Op_Result saved = Save_File_Atomic(path, text);
    if (saved)
        return saved;
    // The message names only the file. For example, ".../Ethernet_Update.xml" becomes
    // "Ethernet_Update.xml".
    return Op_Result::Failure(Write_Failed_Message(path.section(QLatin1Char('/'), -1), saved.error));
}
