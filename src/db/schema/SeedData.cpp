// The reference rows of the common database, as the seeders write them and a
// new common file holds them.  Names are stored exactly as written here,
// accents included: the region "VI - O'Higgins" has the plain apostrophe, the
// commune 11302 "O’Higgins" the typographic one, and "Cabo de Hornos (Ex -
// Navarino)" fills the 30 characters of Comunas.Comuna exactly.
#include "db/schema/SeedData.h"

#include <iterator>
#include <map>

namespace qsr {
namespace {

// Regions by code; 13 is the metropolitan region.
constexpr RegionSeed kRegiones[] = {
    {1, "I - Tarapacá"},
    {2, "II - Antofagasta"},
    {3, "III - Atacama"},
    {4, "IV - Coquimbo"},
    {5, "V - Valparaíso"},
    {6, "VI - O'Higgins"},
    {7, "VII - Maule"},
    {8, "VIII - Biobío"},
    {9, "IX - La Araucanía"},
    {10, "X - Los Lagos"},
    {11, "XI - Aysén"},
    {12, "XII - Magallanes"},
    {13, "RM - Santiago"},
    {14, "XIV - Los Ríos"},
    {15, "XV - Arica"},
    {16, "XVI - Ñuble"},
};

// Provinces from north to south: region 15 first, then 1 to 9, 14, 10 to 13,
// and the provinces of region 16 last.  A province's code is its region's code
// times 10 plus its number; 84 "Ñuble" stays in region 8 without communes
// once its communes move to 161 to 163.
constexpr ProvinceSeed kCiudades[] = {
    {151, "Arica", 15},
    {152, "Parinacota", 15},
    {11, "Iquique", 1},
    {14, "Tamarugal", 1},
    {21, "Antofagasta", 2},
    {22, "El Loa", 2},
    {23, "Tocopilla", 2},
    {31, "Copiapó", 3},
    {32, "Chañaral", 3},
    {33, "Huasco", 3},
    {41, "Elqui", 4},
    {42, "Choapa", 4},
    {43, "Limarí", 4},
    {51, "Valparaíso", 5},
    {52, "Isla de Pascua", 5},
    {53, "Los Andes", 5},
    {54, "Petorca", 5},
    {55, "Quillota", 5},
    {56, "San Antonio", 5},
    {57, "San Felipe de Aconcagua", 5},
    {58, "Marga Marga", 5},
    {61, "Cachapoal", 6},
    {62, "Cardenal Caro", 6},
    {63, "Colchagua", 6},
    {71, "Talca", 7},
    {72, "Cauquenes", 7},
    {73, "Curicó", 7},
    {74, "Linares", 7},
    {81, "Concepción", 8},
    {82, "Arauco", 8},
    {83, "Biobío", 8},
    {84, "Ñuble", 8},
    {91, "Cautín", 9},
    {92, "Malleco", 9},
    {141, "Valdivia", 14},
    {142, "Ranco", 14},
    {101, "Llanquihue", 10},
    {102, "Chiloé", 10},
    {103, "Osorno", 10},
    {104, "Palena", 10},
    {111, "Coyhaique", 11},
    {112, "Aysén", 11},
    {113, "Capitán Prat", 11},
    {114, "General Carrera", 11},
    {121, "Magallanes", 12},
    {122, "Antártica Chilena", 12},
    {123, "Tierra del Fuego", 12},
    {124, "Última Esperanza", 12},
    {131, "Santiago", 13},
    {132, "Cordillera", 13},
    {133, "Chacabuco", 13},
    {134, "Maipo", 13},
    {135, "Melipilla", 13},
    {136, "Talagante", 13},
    {161, "Diguillín", 16},
    {162, "Itata", 16},
    {163, "Punilla", 16},
};

// Communes by province in the order of the provinces above; a commune's code
// is its province's code times 100 plus its number.
constexpr CommuneSeed kComunas[] = {
    // 151 Arica
    {15101, "Arica", 151},
    {15102, "Camarones", 151},
    // 152 Parinacota
    {15201, "Putre", 152},
    {15202, "General Lagos", 152},
    // 11 Iquique
    {1101, "Iquique", 11},
    {1107, "Alto Hospicio", 11},
    // 14 Tamarugal
    {1401, "Pozo Almonte", 14},
    {1402, "Camiña", 14},
    {1403, "Colchane", 14},
    {1404, "Huara", 14},
    {1405, "Pica", 14},
    // 21 Antofagasta
    {2101, "Antofagasta", 21},
    {2102, "Mejillones", 21},
    {2103, "Sierra Gorda", 21},
    {2104, "Taltal", 21},
    // 22 El Loa
    {2201, "Calama", 22},
    {2202, "Ollagüe", 22},
    {2203, "San Pedro de Atacama", 22},
    // 23 Tocopilla
    {2301, "Tocopilla", 23},
    {2302, "María Elena", 23},
    // 31 Copiapó
    {3101, "Copiapó", 31},
    {3102, "Caldera", 31},
    {3103, "Tierra Amarilla", 31},
    // 32 Chañaral
    {3201, "Chañaral", 32},
    {3202, "Diego de Almagro", 32},
    // 33 Huasco
    {3301, "Vallenar", 33},
    {3302, "Alto del Carmen", 33},
    {3303, "Freirina", 33},
    {3304, "Huasco", 33},
    // 41 Elqui
    {4101, "La Serena", 41},
    {4102, "Coquimbo", 41},
    {4103, "Andacollo", 41},
    {4104, "La Higuera", 41},
    {4105, "Paiguano", 41},
    {4106, "Vicuña", 41},
    // 42 Choapa
    {4201, "Illapel", 42},
    {4202, "Canela", 42},
    {4203, "Los Vilos", 42},
    {4204, "Salamanca", 42},
    // 43 Limarí
    {4301, "Ovalle", 43},
    {4302, "Combarbalá", 43},
    {4303, "Monte Patria", 43},
    {4304, "Punitaqui", 43},
    {4305, "Río Hurtado", 43},
    // 51 Valparaíso
    {5101, "Valparaíso", 51},
    {5102, "Casablanca", 51},
    {5103, "Concón", 51},
    {5104, "Juan Fernández", 51},
    {5105, "Puchuncaví", 51},
    {5107, "Quintero", 51},
    {5109, "Viña del Mar", 51},
    // 52 Isla de Pascua
    {5201, "Isla de Pascua", 52},
    // 53 Los Andes
    {5301, "Los Andes", 53},
    {5302, "Calle Larga", 53},
    {5303, "Rinconada", 53},
    {5304, "San Esteban", 53},
    // 54 Petorca
    {5401, "La Ligua", 54},
    {5402, "Cabildo", 54},
    {5403, "Papudo", 54},
    {5404, "Petorca", 54},
    {5405, "Zapallar", 54},
    // 55 Quillota
    {5501, "Quillota", 55},
    {5502, "Calera", 55},
    {5503, "Hijuelas", 55},
    {5504, "La Cruz", 55},
    {5506, "Nogales", 55},
    // 56 San Antonio
    {5601, "San Antonio", 56},
    {5602, "Algarrobo", 56},
    {5603, "Cartagena", 56},
    {5604, "El Quisco", 56},
    {5605, "El Tabo", 56},
    {5606, "Santo Domingo", 56},
    // 57 San Felipe de Aconcagua
    {5701, "San Felipe", 57},
    {5702, "Catemu", 57},
    {5703, "Llaillay", 57},
    {5704, "Panquehue", 57},
    {5705, "Putaendo", 57},
    {5706, "Santa María", 57},
    // 58 Marga Marga
    {5801, "Quilpué", 58},
    {5802, "Limache", 58},
    {5803, "Olmué", 58},
    {5804, "Villa Alemana", 58},
    // 61 Cachapoal
    {6101, "Rancagua", 61},
    {6102, "Codegua", 61},
    {6103, "Coinco", 61},
    {6104, "Coltauco", 61},
    {6105, "Doñihue", 61},
    {6106, "Graneros", 61},
    {6107, "Las Cabras", 61},
    {6108, "Machalí", 61},
    {6109, "Malloa", 61},
    {6110, "Mostazal", 61},
    {6111, "Olivar", 61},
    {6112, "Peumo", 61},
    {6113, "Pichidegua", 61},
    {6114, "Quinta de Tilcoco", 61},
    {6115, "Rengo", 61},
    {6116, "Requínoa", 61},
    {6117, "San Vicente", 61},
    // 62 Cardenal Caro
    {6201, "Pichilemu", 62},
    {6202, "La Estrella", 62},
    {6203, "Litueche", 62},
    {6204, "Marchihue", 62},
    {6205, "Navidad", 62},
    {6206, "Paredones", 62},
    // 63 Colchagua
    {6301, "San Fernando", 63},
    {6302, "Chépica", 63},
    {6303, "Chimbarongo", 63},
    {6304, "Lolol", 63},
    {6305, "Nancagua", 63},
    {6306, "Palmilla", 63},
    {6307, "Peralillo", 63},
    {6308, "Placilla", 63},
    {6309, "Pumanque", 63},
    {6310, "Santa Cruz", 63},
    // 71 Talca
    {7101, "Talca", 71},
    {7102, "Constitución", 71},
    {7103, "Curepto", 71},
    {7104, "Empedrado", 71},
    {7105, "Maule", 71},
    {7106, "Pelarco", 71},
    {7107, "Pencahue", 71},
    {7108, "Río Claro", 71},
    {7109, "San Clemente", 71},
    {7110, "San Rafael", 71},
    // 72 Cauquenes
    {7201, "Cauquenes", 72},
    {7202, "Chanco", 72},
    {7203, "Pelluhue", 72},
    // 73 Curicó
    {7301, "Curicó", 73},
    {7302, "Hualañé", 73},
    {7303, "Licantén", 73},
    {7304, "Molina", 73},
    {7305, "Rauco", 73},
    {7306, "Romeral", 73},
    {7307, "Sagrada Familia", 73},
    {7308, "Teno", 73},
    {7309, "Vichuquén", 73},
    // 74 Linares
    {7401, "Linares", 74},
    {7402, "Colbún", 74},
    {7403, "Longaví", 74},
    {7404, "Parral", 74},
    {7405, "Retiro", 74},
    {7406, "San Javier", 74},
    {7407, "Villa Alegre", 74},
    {7408, "Yerbas Buenas", 74},
    // 81 Concepción
    {8101, "Concepción", 81},
    {8102, "Coronel", 81},
    {8103, "Chiguayante", 81},
    {8104, "Florida", 81},
    {8105, "Hualqui", 81},
    {8106, "Lota", 81},
    {8107, "Penco", 81},
    {8108, "San Pedro de la Paz", 81},
    {8109, "Santa Juana", 81},
    {8110, "Talcahuano", 81},
    {8111, "Tomé", 81},
    {8112, "Hualpén", 81},
    // 82 Arauco
    {8201, "Lebu", 82},
    {8202, "Arauco", 82},
    {8203, "Cañete", 82},
    {8204, "Contulmo", 82},
    {8205, "Curanilahue", 82},
    {8206, "Los Álamos", 82},
    {8207, "Tirúa", 82},
    // 83 Biobío
    {8301, "Los Ángeles", 83},
    {8302, "Antuco", 83},
    {8303, "Cabrero", 83},
    {8304, "Laja", 83},
    {8305, "Mulchén", 83},
    {8306, "Nacimiento", 83},
    {8307, "Negrete", 83},
    {8308, "Quilaco", 83},
    {8309, "Quilleco", 83},
    {8310, "San Rosendo", 83},
    {8311, "Santa Bárbara", 83},
    {8312, "Tucapel", 83},
    {8313, "Yumbel", 83},
    {8314, "Alto Biobío", 83},
    // 84 Ñuble
    {8401, "Chillán", 84},
    {8402, "Bulnes", 84},
    {8403, "Cobquecura", 84},
    {8404, "Coelemu", 84},
    {8405, "Coihueco", 84},
    {8406, "Chillán Viejo", 84},
    {8407, "El Carmen", 84},
    {8408, "Ninhue", 84},
    {8409, "Ñiquén", 84},
    {8410, "Pemuco", 84},
    {8411, "Pinto", 84},
    {8412, "Portezuelo", 84},
    {8413, "Quillón", 84},
    {8414, "Quirihue", 84},
    {8415, "Ránquil", 84},
    {8416, "San Carlos", 84},
    {8417, "San Fabián", 84},
    {8418, "San Ignacio", 84},
    {8419, "San Nicolás", 84},
    {8420, "Treguaco", 84},
    {8421, "Yungay", 84},
    // 91 Cautín
    {9101, "Temuco", 91},
    {9102, "Carahue", 91},
    {9103, "Cunco", 91},
    {9104, "Curarrehue", 91},
    {9105, "Freire", 91},
    {9106, "Galvarino", 91},
    {9107, "Gorbea", 91},
    {9108, "Lautaro", 91},
    {9109, "Loncoche", 91},
    {9110, "Melipeuco", 91},
    {9111, "Nueva Imperial", 91},
    {9112, "Padre Las Casas", 91},
    {9113, "Perquenco", 91},
    {9114, "Pitrufquén", 91},
    {9115, "Pucón", 91},
    {9116, "Saavedra", 91},
    {9117, "Teodoro Schmidt", 91},
    {9118, "Toltén", 91},
    {9119, "Vilcún", 91},
    {9120, "Villarrica", 91},
    {9121, "Cholchol", 91},
    // 92 Malleco
    {9201, "Angol", 92},
    {9202, "Collipulli", 92},
    {9203, "Curacautín", 92},
    {9204, "Ercilla", 92},
    {9205, "Lonquimay", 92},
    {9206, "Los Sauces", 92},
    {9207, "Lumaco", 92},
    {9208, "Purén", 92},
    {9209, "Renaico", 92},
    {9210, "Traiguén", 92},
    {9211, "Victoria", 92},
    // 141 Valdivia
    {14101, "Valdivia", 141},
    {14102, "Corral", 141},
    {14103, "Lanco", 141},
    {14104, "Los Lagos", 141},
    {14105, "Máfil", 141},
    {14106, "Mariquina", 141},
    {14107, "Paillaco", 141},
    {14108, "Panguipulli", 141},
    // 142 Ranco
    {14201, "La Unión", 142},
    {14202, "Futrono", 142},
    {14203, "Lago Ranco", 142},
    {14204, "Río Bueno", 142},
    // 101 Llanquihue
    {10101, "Puerto Montt", 101},
    {10102, "Calbuco", 101},
    {10103, "Cochamó", 101},
    {10104, "Fresia", 101},
    {10105, "Frutillar", 101},
    {10106, "Los Muermos", 101},
    {10107, "Llanquihue", 101},
    {10108, "Maullín", 101},
    {10109, "Puerto Varas", 101},
    // 102 Chiloé
    {10201, "Castro", 102},
    {10202, "Ancud", 102},
    {10203, "Chonchi", 102},
    {10204, "Curaco de Vélez", 102},
    {10205, "Dalcahue", 102},
    {10206, "Puqueldón", 102},
    {10207, "Queilén", 102},
    {10208, "Quellón", 102},
    {10209, "Quemchi", 102},
    {10210, "Quinchao", 102},
    // 103 Osorno
    {10301, "Osorno", 103},
    {10302, "Puerto Octay", 103},
    {10303, "Purranque", 103},
    {10304, "Puyehue", 103},
    {10305, "Río Negro", 103},
    {10306, "San Juan de la Costa", 103},
    {10307, "San Pablo", 103},
    // 104 Palena
    {10401, "Chaitén", 104},
    {10402, "Futaleufú", 104},
    {10403, "Hualaihué", 104},
    {10404, "Palena", 104},
    // 111 Coyhaique
    {11101, "Coyhaique", 111},
    {11102, "Lago Verde", 111},
    // 112 Aysén
    {11201, "Aysén", 112},
    {11202, "Cisnes", 112},
    {11203, "Guaitecas", 112},
    // 113 Capitán Prat
    {11301, "Cochrane", 113},
    {11302, "O’Higgins", 113},
    {11303, "Tortel", 113},
    // 114 General Carrera
    {11401, "Chile Chico", 114},
    {11402, "Río Ibáñez", 114},
    // 121 Magallanes
    {12101, "Punta Arenas", 121},
    {12102, "Laguna Blanca", 121},
    {12103, "Río Verde", 121},
    {12104, "San Gregorio", 121},
    // 122 Antártica Chilena
    {12201, "Cabo de Hornos (Ex - Navarino)", 122},
    {12202, "Antártica", 122},
    // 123 Tierra del Fuego
    {12301, "Porvenir", 123},
    {12302, "Primavera", 123},
    {12303, "Timaukel", 123},
    // 124 Última Esperanza
    {12401, "Natales", 124},
    {12402, "Torres del Paine", 124},
    // 131 Santiago
    {13101, "Santiago", 131},
    {13102, "Cerrillos", 131},
    {13103, "Cerro Navia", 131},
    {13104, "Conchalí", 131},
    {13105, "El Bosque", 131},
    {13106, "Estación Central", 131},
    {13107, "Huechuraba", 131},
    {13108, "Independencia", 131},
    {13109, "La Cisterna", 131},
    {13110, "La Florida", 131},
    {13111, "La Granja", 131},
    {13112, "La Pintana", 131},
    {13113, "La Reina", 131},
    {13114, "Las Condes", 131},
    {13115, "Lo Barnechea", 131},
    {13116, "Lo Espejo", 131},
    {13117, "Lo Prado", 131},
    {13118, "Macul", 131},
    {13119, "Maipú", 131},
    {13120, "Ñuñoa", 131},
    {13121, "Pedro Aguirre Cerda", 131},
    {13122, "Peñalolén", 131},
    {13123, "Providencia", 131},
    {13124, "Pudahuel", 131},
    {13125, "Quilicura", 131},
    {13126, "Quinta Normal", 131},
    {13127, "Recoleta", 131},
    {13128, "Renca", 131},
    {13129, "San Joaquín", 131},
    {13130, "San Miguel", 131},
    {13131, "San Ramón", 131},
    {13132, "Vitacura", 131},
    // 132 Cordillera
    {13201, "Puente Alto", 132},
    {13202, "Pirque", 132},
    {13203, "San José de Maipo", 132},
    // 133 Chacabuco
    {13301, "Colina", 133},
    {13302, "Lampa", 133},
    {13303, "Tiltil", 133},
    // 134 Maipo
    {13401, "San Bernardo", 134},
    {13402, "Buin", 134},
    {13403, "Calera de Tango", 134},
    {13404, "Paine", 134},
    // 135 Melipilla
    {13501, "Melipilla", 135},
    {13502, "Alhué", 135},
    {13503, "Curacaví", 135},
    {13504, "María Pinto", 135},
    {13505, "San Pedro", 135},
    // 136 Talagante
    {13601, "Talagante", 136},
    {13602, "El Monte", 136},
    {13603, "Isla de Maipo", 136},
    {13604, "Padre Hurtado", 136},
    {13605, "Peñaflor", 136},
};

// Region XVI Ñuble: the communes of the old province 84 and their new
// provinces 161 Diguillín, 162 Itata and 163 Punilla.
constexpr CommuneMove kNubleMoves[] = {
    {8401, "Chillán", 161, 16101},
    {8402, "Bulnes", 161, 16102},
    {8403, "Cobquecura", 162, 16202},
    {8404, "Coelemu", 162, 16203},
    {8405, "Coihueco", 163, 16302},
    {8406, "Chillán Viejo", 161, 16103},
    {8407, "El Carmen", 161, 16104},
    {8408, "Ninhue", 162, 16204},
    {8409, "Ñiquén", 163, 16303},
    {8410, "Pemuco", 161, 16105},
    {8411, "Pinto", 161, 16106},
    {8412, "Portezuelo", 162, 16205},
    {8413, "Quillón", 161, 16107},
    {8414, "Quirihue", 162, 16201},
    {8415, "Ránquil", 162, 16206},
    {8416, "San Carlos", 163, 16301},
    {8417, "San Fabián", 163, 16304},
    {8418, "San Ignacio", 161, 16108},
    {8419, "San Nicolás", 163, 16305},
    {8420, "Treguaco", 162, 16207},
    {8421, "Yungay", 161, 16109},
};

// The labour directorate's commune codes where they differ from the official
// code (it kept the codes from before the regions of Arica, Los Ríos and
// Ñuble were made), and three names as the directorate writes them.
constexpr CommuneFix kComunaFixes[] = {
    {1401, 1106, nullptr},
    {1402, 1102, nullptr},
    {1403, 1103, nullptr},
    {1404, 1104, nullptr},
    {1405, 1105, nullptr},
    {2302, 2105, nullptr},
    {4105, 0, "Paihuano"},
    {5703, 0, "Llay llay"},
    {5801, 5106, nullptr},
    {5802, 5505, nullptr},
    {5803, 5507, nullptr},
    {5804, 5108, nullptr},
    {8112, 8208, nullptr},
    {8314, 0, "Alto Bio Bio"},
    {14101, 10501, nullptr},
    {14102, 10502, nullptr},
    {14103, 10506, nullptr},
    {14104, 10507, nullptr},
    {14105, 10508, nullptr},
    {14106, 10509, nullptr},
    {14107, 10510, nullptr},
    {14108, 10511, nullptr},
    {14201, 10504, nullptr},
    {14202, 10503, nullptr},
    {14203, 10505, nullptr},
    {14204, 10512, nullptr},
    {15102, 1202, nullptr},
    {15201, 1301, nullptr},
    {15202, 1302, nullptr},
    {16102, 8402, nullptr},
    {16103, 8406, nullptr},
    {16104, 8407, nullptr},
    {16105, 8410, nullptr},
    {16106, 8411, nullptr},
    {16107, 8413, nullptr},
    {16108, 8418, nullptr},
    {16109, 8421, nullptr},
    {16201, 8414, nullptr},
    {16202, 8403, nullptr},
    {16203, 8404, nullptr},
    {16204, 8408, nullptr},
    {16205, 8412, nullptr},
    {16206, 8415, nullptr},
    {16207, 8420, nullptr},
    {16301, 8416, nullptr},
    {16302, 8405, nullptr},
    {16303, 8409, nullptr},
    {16304, 8417, nullptr},
    {16305, 8419, nullptr},
};

// Termination causes of the labour code (articles 159 to 161).  The texts are
// the law's, including the blank before the final period of cause 14.  The
// last column is the cause's code in the labour directorate's list.
constexpr ArticFinSeed kArticFin[] = {
    {1, "Art. 159 N° 1", "Mutuo acuerdo de las partes.", 3},
    {2, "Art. 159 N° 2", "Renuncia del trabajador.", 4},
    {3, "Art. 159 N° 3", "Muerte del trabajador.", 5},
    {4, "Art. 159 N° 4", "Vencimiento del plazo convenido en el contrato.", 6},
    {5, "Art. 159 N° 5", "Conclusión del trabajo o servicio que dio origen al contrato.", 7},
    {6, "Art. 159 N° 6", "Caso fortuito o fuerza mayor.", 8},
    {7, "Art. 160 N° 1 letra a)",
     "Falta de probidad del trabajador en el desempeño de sus funciones.", 24},
    {8, "Art. 160 N° 1 letra b)", "Conductas de acoso sexual.", 25},
    {9, "Art. 160 N° 1 letra c)",
     "Vías de hecho ejercidas por el trabajador en contra del empleador o de cualquier "
     "trabajador que se desempeñe en la misma empresa.",
     26},
    {10, "Art. 160 N° 1 letra d)", "Injurias proferidas por el trabajador al empleador.", 27},
    {11, "Art. 160 N° 1 letra e)",
     "Conducta inmoral del trabajador que afecte a la empresa donde se desempeña.", 28},
    {12, "Art. 160 N° 1 letra f)", "Conductas de acoso laboral.", 29},
    {13, "Art. 160 N° 2",
     "Negociaciones que ejecute el trabajador dentro del giro del negocio y que hubieren "
     "sido prohibidas por escrito en el respectivo contrato por el empleador.",
     11},
    {14, "Art. 160 N° 3",
     "No concurrencia del trabajador a sus labores sin causa justificada .", 12},
    {15, "Art. 160 N° 4 letra a)",
     "La salida intempestiva e injustificada del trabajador del sitio de la faena y durante "
     "las horas de trabajo, sin permiso del empleador o de quien lo represente.",
     13},
    {16, "Art. 160 N° 4 letra b)",
     "La negativa a trabajar sin causa justificada en las faenas convenidas en el contrato.",
     13},
    {17, "Art. 160 N° 5",
     "Actos, omisiones o imprudencias temerarias que afecten a la seguridad o al "
     "funcionamiento del establecimiento, a la seguridad o a la actividad de los "
     "trabajadores, o a la salud de éstos.",
     14},
    {18, "Art. 160 N° 6",
     "El perjuicio material causado intencionalmente en las instalaciones, maquinarias, "
     "herramientas, útiles de trabajo, productos o mercaderías.",
     15},
    {19, "Art. 160 N° 7", "Incumplimiento grave de las obligaciones que impone el contrato.", 16},
    {20, "Art. 161", "Necesidades de la empresa, establecimiento o servicio.", 18},
};

// The causes the cause table has beyond the 'ARTICFIN' rows, and the article
// of cause 20 as the table words it.
const CausalFinSeed kCausalesExtra[] = {
    {21, 19, "Art. 161 Inciso Segundo", "Desahucio Escrito del Empleador"},
    {22, 20, "Art. 163 Bis", "Procedimiento Concursal de Liquidación"},
};
// The cause whose article the cause table words differently from its 'ARTICFIN' row.
// FinalCausalesFin gives CausalesFin kCausal20Artic for it, while the Param row keeps the plain
// "Art. 161".
constexpr int32_t kCausal20 = 20;
constexpr const char* kCausal20Artic = "Art. 161 Inciso Primero";

// Visa kinds of foreign employees ('TIPOVISA' rows of Param).
constexpr ParamSeed kTipoVisa[] = {
    {1, "A) Turista"},
    {2, "B) Sujeta a contrato"},
    {3, "C) Estudiante"},
    {4, "D) Residencia temporaria"},
    {5, "E) Tech"},
    {6, "F) Prog. vacaciones y trabajo - A.P."},
    {7, "G) Prog. vacaciones y trabajo - (W.H.)"},
    {8, "H) Oportunidades"},
    {9, "I) Orientación Internacional"},
    {10, "J) Orientación Nacional"},
};

// Banks by their code with the banking regulator, in insertion order.
constexpr BancoSeed kBancos[] = {
    {12, "Estado"},
    {16, "BCI"},
    {14, "SCOTIABANK"},
    {27, "CORPBANCA"},
    {28, "BICE"},
    {37, "Santander"},
    {39, "Itaú"},
    {49, "Security"},
    {51, "Falabella"},
    {1, "De Chile"},
};

// Countries, each with its two-letter country code and a nationality word ending in "(a)". They
// are inserted into Paises in this order.
constexpr PaisSeed kPaises[] = {
    {"Chile", "CL", "Chileno(a)"},
    {"Argentina", "AR", "Argentino(a)"},
    {"Bolivia", "BO", "Boliviano(a)"},
    {"Perú", "PE", "Peruano(a)"},
    {"Haití", "HT", "Haitiano(a)"},
    {"Venezuela", "VE", "Venezolano(a)"},
    {"Colombia", "CO", "Colombiano(a)"},
    {"España", "ES", "Español(a)"},
};

// COVID insurers with their Previred code, written to CiasCovid as name and code only.
constexpr CiaCovidSeed kCiasCovid[] = {
    {"Consorcio Seguros", 111},
    {"Bci Seguros", 103},
};

// Pension funds under the names Previred's indicator page gives them (the
// rate download matches funds by name, ignoring case).  'Modelo' carries its
// form templates.  Each institution carries its Previred code and the
// labour directorate's (electronic payroll book, validation tables 9, 11,
// 13 and 14); the two numberings differ.  An institution no longer in the
// directorate's tables (Ferrosalud, Gabriela Mistral) keeps 0, and the book
// asks for its code.
constexpr AfpSeed kAfp[] = {
    {{"Capital", "33", 31}, nullptr, nullptr},
    {{"Cuprum", "03", 13}, nullptr, nullptr},
    {{"Habitat", "05", 14}, nullptr, nullptr},
    {{"PlanVital", "29", 11}, nullptr, nullptr},
    {{"Provida", "08", 6}, nullptr, nullptr},
    {{"Modelo", "34", 103}, "PlanillaBaseModelo.xls", "NPPlanillaBaseModelo.xls"},
    {{"Uno", "35", 19}, nullptr, nullptr},
};

// Commission rates exist for the sample fund only. SeedCommonRows looks up the fund's id by the
// name "Modelo", so this name must equal the kAfp row's exactly, or the rate row is never
// inserted.
constexpr ComisAfpSeed kComisAfp[] = {
    {"Modelo", 201007, 0.0114, 0.0114, 0.0149},
};

// Health insurers; the public fund Fonasa must be the first row (id 1), and
// the directorate's files write 102 for it.
constexpr InstitutionSeed kIsapres[] = {
    {"Fonasa", "07", 102},
    {"Banmédica", "01", 3},
    {"Consalud", "02", 9},
    {"Vida Tres", "03", 12},
    {"Colmena", "04", 4},
    {"Cruz Blanca", "05", 1},
    {"Chuquicamata", "09", 37},
    {"Ferrosalud", "10", 0},
    {"Fusat", "11", 39},
    {"Banco Estado", "12", 40},
    {"Mas Vida", "17", 43},
    {"Río Blanco", "20", 41},
    {"San Lorenzo", "21", 42},
    {"Cruz del Norte", "25", 38},
};

// Cajas rows hold a name, a Previred code and a directorate code. Gabriela Mistral's 0 becomes
// NULL in Cajas.CodDT through the seeder's CodeOrNull.
constexpr InstitutionSeed kCajas[] = {
    {"Los Andes", "01", 1},
    {"La Araucana", "02", 2},
    {"Los Héroes", "03", 3},
    {"Gabriela Mistral", "05", 0},
    {"18 de Septiembre", "06", 4},
};

// Mutual rows, with the same three fields as the other institutions.
constexpr InstitutionSeed kMutuales[] = {
    {"Asociación Chilena de Seguridad", "01", 1},
    {"Mutual de Seguridad", "02", 2},
    {"Instituto de Seguridad del Trabajo", "03", 3},
};

// Voluntary savings at a pension fund: "0" followed by the fund's code.
constexpr InstitutionSeed kNombresApv[] = {
    {"Capital", "033", 0},
    {"Cuprum", "003", 0},
    {"Habitat", "005", 0},
    {"PlanVital", "029", 0},
    {"Provida", "008", 0},
    {"Modelo", "034", 0},
    {"Uno", "035", 0},
};

// Sample document templates (files in the Planillas folder).
constexpr TipoDocSeed kTipoDoc[] = {
    {"Contrato DEMO", "Contrato.rtf", 1},
    {"Finiquito DEMO", "Finiquito.rtf", 2},
    {"Cert. Vacaciones DEMO", "CertVacacionesDemo.rtf", 3},
    {"Cert. Antiguedad DEMO", "CertAntiguedadDemo.rtf", 4},
};

}  // namespace

// Each accessor returns a span over a file-scope constant array. The span stays valid for the
// whole run, and callers read the rows without copying them.
std::span<const RegionSeed> SeedRegiones() { return kRegiones; }
std::span<const ProvinceSeed> SeedCiudades() { return kCiudades; }
std::span<const CommuneSeed> SeedComunas() { return kComunas; }
// The move list that CargaRegionNuble uses to renumber the Ñuble communes of an existing file. It
// is keyed by the old commune code.
std::span<const CommuneMove> SeedNubleMoves() { return kNubleMoves; }
// The raw corrections, keyed by the code after the move. FinalComunas already applies them for a
// new file.
std::span<const CommuneFix> SeedComunaFixes() { return kComunaFixes; }

// Builds the communes a new common file holds, in three steps: apply the Ñuble moves, default the
// directorate code to the official one, then apply the corrections. For example, Bulnes starts as
// 8402 in province 84, moves to 16102 in province 161, and the fix {16102, 8402} sets its
// directorate code back to 8402. Chillán moves to 16101, has no fix, and keeps 16101 as its
// directorate code.
std::vector<FinalCommune> FinalComunas() {
    // Maps each old commune code to its move, so each commune takes one lookup instead of a scan
    // of the whole move list.
    std::map<int32_t, const CommuneMove*> moves;
    // The pointers point into the static array, and the map lives only for this call.
    for (const CommuneMove& m : kNubleMoves) moves[m.oldCodComuna] = &m;
    std::vector<FinalCommune> out;
    // Exactly one output row is made per seeded commune, so the reserve fits the final size.
    out.reserve(std::size(kComunas));
    for (const CommuneSeed& c : kComunas) {
        // Starts from the seeded code, name and province, with both directorate codes at 0 until
        // the steps below fill them.
        FinalCommune f{c.codComuna, c.comuna, c.codCiudad, 0, 0};
        // Only communes of old province 84 are in the map. Such a commune takes its new code and
        // province, but its name stays the one in kComunas; the move's own name is not read. For
        // example, 8414 Quirihue becomes 16201 in province 162.
        if (auto it = moves.find(c.codComuna); it != moves.end()) {
            f.codComuna = it->second->newCodComuna;
            f.codCiudad = it->second->newCodCiudad;
        }
        // The directorate code defaults to the official code after the move. Santiago 13101 keeps
        // 13101, and moved Quirihue gets 16201 until its fix sets 8414.
        f.codDT = f.codComuna;
        // The rows come out in kComunas order, so the moved communes sit where province 84's were,
        // under their new codes.
        out.push_back(std::move(f));
    }
    // The corrections name the communes by their codes after the move.
    for (const CommuneFix& fix : kComunaFixes) {
        // Each fix scans every row. A fix whose code no commune has changes nothing, and matching
        // the post-move code lets one fix table serve the moved communes.
        for (FinalCommune& f : out) {
            if (f.codComuna != fix.codComuna) continue;
            // A fix with a name changes only the name, and its code field is not read. For
            // example, 4105 Paiguano is written as "Paihuano" and keeps directorate code 4105.
            if (fix.comuna) {
                f.comuna = fix.comuna;
            } else {
                // A fix without a name replaces only the directorate code. Camarones 15102 gets
                // 1202, and Quilpué 5801 gets 5106, while their official codes stay as seeded.
                f.codDT = fix.codDT;
            }
        }
    }
    // The vector is returned by value, so each call rebuilds it from the constant tables, and the
    // callers may keep or drop it.
    return out;
}

// The twenty termination causes, shared by the 'ARTICFIN' rows of Param and the cause table.
std::span<const ArticFinSeed> SeedArticFin() { return kArticFin; }

// Builds the cause table's rows: one per article cause, keeping its id and the directorate's code,
// then the two extra causes. For example, cause 20 comes out as id 20, code 18, article "Art. 161
// Inciso Primero", followed by ids 21 and 22 with codes 19 and 20, for 22 rows in all.
std::vector<CausalFinSeed> FinalCausalesFin() {
    std::vector<CausalFinSeed> out;
    for (const ArticFinSeed& a : kArticFin) {
        // The id is the cause's own number, and the second field is its code in the directorate's
        // list. Causes 15 and 16 both carry 13, so that code is not unique here.
        out.push_back({a.codigo, a.codCausal, a.codigo == kCausal20 ? kCausal20Artic : a.artic, a.causa});
    }
    // The extra causes go after the article causes, so the ids run 1 to 22 in order.
    for (const CausalFinSeed& c : kCausalesExtra) out.push_back(c);
    return out;
}

// Visa kinds, which SeedCommonRows writes as 'TIPOVISA' rows of Param with company -1.
std::span<const ParamSeed> SeedTipoVisa() { return kTipoVisa; }
// Banks in their listed order, not sorted by code, so code 1 is inserted last.
std::span<const BancoSeed> SeedBancos() { return kBancos; }
// Countries in list order, with Chile first.
std::span<const PaisSeed> SeedPaises() { return kPaises; }
std::span<const CiaCovidSeed> SeedCiasCovid() { return kCiasCovid; }
// Funds with their form templates. The names here are the ones ComisAFP's lookup and the rate
// download match on.
std::span<const AfpSeed> SeedAfp() { return kAfp; }
// The single rate row, which is resolved to its fund by name at insert time.
std::span<const ComisAfpSeed> SeedComisAfp() { return kComisAfp; }
// Health insurers in array order, which is also the insertion order and keeps Fonasa first.
std::span<const InstitutionSeed> SeedIsapres() { return kIsapres; }
// Cajas in array order, with CodDT bound through CodeOrNull.
std::span<const InstitutionSeed> SeedCajas() { return kCajas; }
// Mutual rows in array order.
std::span<const InstitutionSeed> SeedMutuales() { return kMutuales; }
// The APV names are inserted with name and Previred code only. Their directorate code of 0 is
// never written, because NombresAPV has no CodDT column in the statement.
std::span<const InstitutionSeed> SeedNombresApv() { return kNombresApv; }
// Sample document templates, each with its file name and the template kind number written to
// TipoDoc.
std::span<const TipoDocSeed> SeedTipoDoc() { return kTipoDoc; }

}  // namespace qsr
