// The built-in catalogue texts.
#include "resources/catalogue/built_in_catalogue.h"

namespace {

struct CategoryText {
    int id;
    const char* text;
};

// The category texts 1000 to 1009 are kept byte for byte as they were first written, odd
// blanks included: the catalogue depends on every character of them. Only entries whose values
// were wrong have been mended (a blank inside a number, pressure factors, rounded pounds and pi).
constexpr CategoryText kCategoryTexts[] = {
    {FIRST_CATEGORY_ID, "1;Constants;Mathematical;pi=2*acos(0);e=exp(1);sqrt(2)=sqrt(2);ln(10) = ln(10);Universal;c (Speed of Light)=299792458;u0 (Permeability of Vacuum)=4*2*acos(0)*1e-7;E0 (Permitivity of Vacuum) = 8.854188e-12;G (Newtonian)= 6.67259e-11;g =9.80665;Planck (Js) = 6.626075e-34;ElectroMagnetic;Bohr Magneton= 9.2740154e-24;e (elementary charge)=1.60217733e-19;Re (Electron radius) = 2.817941e-15;Me (Electron mass) = 9.109390e-31;Me (Electron mass, MeV) = 0.510999;Mp (Proton mass) = 1.672623e-27;Mp (Proton mass, MeV) = 938.272;Rydberg= 10973731;Atomic;Mu (Atomic mass) = 1.660540e-27;Md (Deuteron mass) = 3.343586e-27;Na (Avogadro)=6.022136e23;a0(Bohr radius)= 0.529177e-10;Lambda C (Compton wavelength) = 2.426311e-12;Computer;KB = 1024;MB = 1024*1024;GB = 1024*1024*1024;"},
    {FIRST_CATEGORY_ID + 1, "2;Distance;mm=.1;cm=1;m=100;km=100*1000; *inch=2.54;foot=12*2.54;yard=2.54*12*3;mile=2.54*12*5280"},
    {FIRST_CATEGORY_ID + 2, "2;Area;mm^2=.01;cm^2=1;m^2=100*100;km^2=100*1000*100*1000;*inch^2=2.54*2.54;foot^2=12*2.54*12*2.54"},
    {FIRST_CATEGORY_ID + 3, "3;Temperature;Celsius=1:#,   2:5/9*(#-32),   3:#-273.15,;    Fahrenheit=1:#*1.8+32,   2:#,   3:#*1.8+32-491.67,;  Kelvin=1:#+273.15,    2:5/9*(#-32)+273.15,     3:#,"},
    {FIRST_CATEGORY_ID + 4, "2;Mass;gram=1;kilogram=1000;ounce=28.349523125;pound=453.59237;"},
    {FIRST_CATEGORY_ID + 5, "2;Velocity;cm/s=1;m/s=100;inch/s=2.54;ft/sec=2.54*12;"},
    {FIRST_CATEGORY_ID + 6, "2;Energy;erg=1;joules=1e7;foot-pound=0.3048*0.45359237*9.80665*1e7"},
    {FIRST_CATEGORY_ID + 7, "2;Force;dyne=1;newton=1e5;pounds=0.45359237*9.80665*1e5"},
    {FIRST_CATEGORY_ID + 8, "2;Pressure;millibar=1;bar=1e3;pascal=1e-2;  mm Hg=101325/760/100"},
    {FIRST_CATEGORY_ID + 9, "2;Angular;degree=1;radians=180/(2*acos(0))"},
};

}  // namespace

std::string BuiltInCategoryText(int id) {
    for (const CategoryText& entry : kCategoryTexts)
        if (entry.id == id) return entry.text;
    return {};
}
