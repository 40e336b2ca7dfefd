// The program's resources are attached to this library by the build.
