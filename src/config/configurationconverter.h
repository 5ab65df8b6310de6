// Converters from the older layouts of config.xml and of the settings store
// to the layout of today (version 2). Version 0 is the oldest generation
// (Parameter and Application elements, a store of its own); version 1 is the
// layout of today with RLOGIN still possible in the store's shortcuts.
#pragma once

#include <QDomDocument>

class ConfigurationConverter
{
public:
    // The converter from one version to the other, made once and cached;
    // null for any pair but 0 to 2 and 1 to 2.
    static ConfigurationConverter *create(int from, int to);
    static void clearCache();

    QDomDocument result;
    QDomDocument source;

    virtual ~ConfigurationConverter();
    // Reads source, fills result.
    virtual void convertDocument() = 0;
    // Works on the settings stores.
    virtual void convertSettings() = 0;
};

class ConfigurationConverterFromQt3ToV1 : public ConfigurationConverter
{
public:
    void convertDocument() override;
    void convertSettings() override;
};

class ConfigurationConverterFromV1ToV2 : public ConfigurationConverter
{
public:
    void convertDocument() override;
    void convertSettings() override;

private:
    bool rloginReplaced = false;
};

class ConfigurationConverterFromQt3ToV2 : public ConfigurationConverter
{
public:
    void convertDocument() override;
    void convertSettings() override;

private:
    ConfigurationConverterFromQt3ToV1 m_ToV1;
    ConfigurationConverterFromV1ToV2 m_ToV2;
};
