// Returns the int it is given, whatever its value.
int   misformatted( int a ){return a;}
